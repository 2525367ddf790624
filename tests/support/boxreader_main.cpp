// boxreader: waits for a message box, prints what it shows, presses a button.
//   boxreader [--title T] [--timeout MS] [--press TEXT | --no-press]
// Prints title=, text=, icon= and buttons= lines; exit status 1 when no box came in time.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BoxReader.h"

int main(int argc, char** argv) {
  boxreader::Query query;
  std::string press;
  bool doPress = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--title" && hasValue) query.title = argv[++i];
    else if (a == "--timeout" && hasValue) query.timeoutMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--press" && hasValue) press = argv[++i];
    else if (a == "--no-press") doPress = false;
    else {
      std::fprintf(stderr, "usage: boxreader [--title T] [--timeout MS] [--press TEXT | --no-press]\n");
      return 2;
    }
  }
  const auto box = boxreader::WaitForBox(query);
  if (!box) {
    std::fprintf(stderr, "boxreader: no message box\n");
    return 1;
  }
  std::fputs(boxreader::Describe(*box).c_str(), stdout);
  if (doPress && !boxreader::Press(*box, press)) {
    std::fprintf(stderr, "boxreader: no button \"%s\"\n", press.c_str());
    return 1;
  }
  return 0;
}
