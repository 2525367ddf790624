#include "language/ArgCursor.h"

#include <array>

#include "language/Statement.h"
#include "language/Runtime.h"
#include "language/Values.h"
#include "language/Variables.h"

namespace taluma {
namespace {

// A double quote at `i`: deletes it and the next one; the text between is taken as it is. Returns
// where scanning goes on. Without a closing quote the rest of the line is taken.
std::size_t SkipQuoted(std::string& line, std::size_t i) {
  line.erase(i, 1);
  const std::size_t close = line.find('"', i);
  if (close == std::string::npos) return line.size();
  line.erase(close, 1);
  return close;
}

// Characters a scan must look at; every other one is taken as it is. One table read per character
// keeps argument reading cheap: every statement re-reads its line as text.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (const char ch : {',', ')', '"', '%', '@'}) t[static_cast<unsigned char>(ch)] = true;
  return t;
}();

// Scans from `i` until an unquoted character of `stops` or `limit` characters before the end,
// substituting as it goes. Returns the stopping index.
std::size_t Scan(ArgCursor& c, std::size_t i, std::string_view stops, std::size_t keepLast) {
  std::string& line = c.line;
  while (i + keepLast < line.size()) {
    const char ch = line[i];
    if (!kSpecial[static_cast<unsigned char>(ch)]) {
      ++i;
      continue;
    }
    if (stops.find(ch) != std::string_view::npos) break;
    if (ch == '"') i = SkipQuoted(line, i);
    else if (ch == '%') i = ExpandReference(c, i);
    else if (ch == '@') i = InstalledBuiltins().evaluateCall(c, i);
    else ++i;
  }
  return i;
}

}  // namespace

std::size_t ReplaceInLine(ArgCursor& c, std::size_t from, std::size_t to, const std::string& value) {
  if (c.line.size() - (to - from) + value.size() > Rt().maxLineLength)
    throw ScriptFault("Line too long");
  c.line.replace(from, to - from, value);
  return from + value.size();
}

std::size_t ExpandReference(ArgCursor& c, std::size_t at) {
  std::size_t length = 0;
  const std::string* value = ReferencedValue(c.line, at, length);
  if (!value) return at + 1;
  return ReplaceInLine(c, at, at + length, *value);
}

std::string NextArg(ArgCursor& c) {
  std::string& line = c.line;
  if (c.pos >= line.size()) return {};
  std::size_t start = c.pos;
  while (start + 1 < line.size() && line[start] == ' ') ++start;
  const std::size_t stop = Scan(c, start, ",", 0);
  std::string arg = line.substr(start, stop - start);
  c.pos = stop < line.size() ? stop + 1 : stop;
  return arg;
}

std::string NextArgOr(const std::string& fallback, ArgCursor& c) {
  std::string arg = NextArg(c);
  return arg.empty() ? fallback : arg;
}

std::string RequiredArg(ArgCursor& c) {
  std::string arg = NextArg(c);
  if (arg.empty()) SetError(kErrMissingArgument);
  return arg;
}

std::string NextFuncArg(ArgCursor& c) {
  std::string& line = c.line;
  if (c.pos < line.size() && line[c.pos] == ')') return {};
  std::size_t start = c.pos + 1;
  while (start + 1 < line.size() && line[start] == ' ') ++start;
  // The line's last character is never scanned: a call must end with something after it.
  const std::size_t stop = start < line.size() ? Scan(c, start, ",)", 1) : line.size();
  const std::size_t end = std::min(stop, line.size());
  std::string arg = start < end ? line.substr(start, end - start) : std::string();
  if (stop >= line.size() || (line[stop] != ',' && line[stop] != ')')) SetError(kErrArgNotEnded);
  c.pos = std::min(stop, line.size());
  return arg;
}

std::string NextFuncArgOr(const std::string& fallback, ArgCursor& c) {
  std::string arg = NextFuncArg(c);
  return arg.empty() ? fallback : arg;
}

int NextFuncInt(ArgCursor& c) {
  const int value = ReadInt(NextFuncArg(c));
  Rt().okFlag = value != kNotANumber;
  return value;
}

}  // namespace taluma
