// Stands in for the MP3 encoder in tests: appends the parameter string it was started with (its
// command line without its own name) as one line to lame_args.txt beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::string cmd = GetCommandLineA();
  size_t i = 0;
  if (!cmd.empty() && cmd[0] == '"') {
    i = cmd.find('"', 1);
    i = i == std::string::npos ? cmd.size() : i + 1;
  } else {
    while (i < cmd.size() && cmd[i] != ' ') ++i;
  }
  if (i < cmd.size() && cmd[i] == ' ') ++i;
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string out(path, n);
  out = out.substr(0, out.find_last_of('\\') + 1) + "lame_args.txt";
  if (FILE* f = std::fopen(out.c_str(), "ab")) {
    std::fprintf(f, "%s\n", cmd.c_str() + i);
    std::fclose(f);
  }
  return 0;
}
