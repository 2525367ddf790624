// Stands in for the outside MP3 encoder in tests: records the command line it was given (without
// its own name) and how its window was to be shown, in lame-args.txt beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int show) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string record(path, length);
  record = record.substr(0, record.find_last_of('\\') + 1) + "lame-args.txt";
  if (std::FILE* file = std::fopen(record.c_str(), "wb")) {
    std::fprintf(file, "%s\nshow=%d\n", commandLine, show);
    std::fclose(file);
  }
  return 0;
}
