/*
 * Appends lines to the file named by an environment variable; an empty path is what switches
 * tracing off.
 */
#include "Trace.h"

#include <windows.h>

#include <cstdio>

namespace win {
namespace {
// Looked up once, on first use, so later changes to the variable have no effect. A value too long
// for the buffer counts as unset.
const std::string& TracePath() {
  static const std::string path = [] {
    char buf[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("DAHDIT_TRACE", buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
  }();
  return path;
}
}  // namespace

bool TraceEnabled() { return !TracePath().empty(); }

void Trace(const std::string& line) {
  if (!TraceEnabled()) return;
  // Opened per line so a reader sees every line at once and a crash loses nothing.
  if (FILE* f = std::fopen(TracePath().c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

std::string TraceText(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char raw : text) {
    // Unsigned, so bytes above 127 are not negative and pass through unchanged. A line feed (10)
    // becomes \x0A.
    const auto ch = static_cast<unsigned char>(raw);
    if (ch < 32 || ch == '\\') {
      out += "\\x";
      out += hex[ch >> 4];
      out += hex[ch & 15];
    } else {
      out += raw;
    }
  }
  return out;
}

}  // namespace win
