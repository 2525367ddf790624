// updateres EXE TYPE NAME FILE: replaces one resource of EXE (language neutral) through the system's own
// resource-update calls, the way outside tools stamp icons and version information into a program.
// Exit status 0 when the system reports success, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: updateres EXE TYPE NAME FILE\n");
    return 1;
  }
  std::FILE* in = std::fopen(argv[4], "rb");
  if (!in) {
    std::fprintf(stderr, "updateres: cannot read %s\n", argv[4]);
    return 1;
  }
  std::vector<char> data;
  char chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) data.insert(data.end(), chunk, chunk + got);
  std::fclose(in);

  HANDLE update = BeginUpdateResourceA(argv[1], FALSE);
  if (!update) {
    std::fprintf(stderr, "updateres: BeginUpdateResource failed (%lu)\n", GetLastError());
    return 1;
  }
  if (!UpdateResourceA(update, argv[2], argv[3], MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), data.data(),
                       static_cast<DWORD>(data.size()))) {
    std::fprintf(stderr, "updateres: UpdateResource failed (%lu)\n", GetLastError());
    EndUpdateResourceA(update, TRUE);
    return 1;
  }
  if (!EndUpdateResourceA(update, FALSE)) {
    std::fprintf(stderr, "updateres: EndUpdateResource failed (%lu)\n", GetLastError());
    return 1;
  }
  return 0;
}
