#include "language/ArgCursor.h"

#include <array>

#include "language/Prepared.h"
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

// Scans from `i` until an unquoted stop (',' and, inside a call, ')') or `keepLast` characters before
// the end, substituting as it goes. Returns the stopping index.
std::size_t Scan(ArgCursor& c, std::size_t i, bool inCall, std::size_t keepLast) {
  std::string& line = c.edit;
  while (i + keepLast < line.size()) {
    const char ch = line[i];
    if (!kSpecial[static_cast<unsigned char>(ch)]) {
      ++i;
      continue;
    }
    if (ch == ',' || (inCall && ch == ')')) break;
    if (ch == '"') i = SkipQuoted(line, i);
    else if (ch == '%') i = ExpandReference(c, i);
    else if (ch == '@') i = InstalledBuiltins().evaluateCall(c, i);
    else ++i;
  }
  return i;
}

// The same over a prepared line, which stays as stored: what the scan would leave between `i` and
// the stop is built in `out` instead.
std::size_t ScanInto(ArgCursor& c, std::size_t i, bool inCall, std::size_t keepLast, std::string& out) {
  const std::string& line = c.Line();
  struct Nest {
    ArgCursor& c;
    std::string* outer = c.out;
    ~Nest() { c.out = outer; }
  } nest{c};
  c.out = &out;
  const std::vector<std::uint32_t>& nextSpecial = c.prepared->nextSpecial;
  const std::size_t end = line.size() < keepLast ? 0 : line.size() - keepLast;
  while (i < end) {
    const std::size_t plain = std::min<std::size_t>(nextSpecial[i], end);
    if (plain > i) out.append(line.data() + i, plain - i);
    i = plain;
    if (i >= end) break;
    const char ch = line[i];
    if (ch == ',' || (inCall && ch == ')')) break;
    if (ch == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        out.append(line, i + 1, std::string::npos);
        c.growth -= 1;
        return line.size();
      }
      out.append(line, i + 1, close - i - 1);
      c.growth -= 2;
      i = close + 1;
    } else if (ch == '%' || ch == '@') {
      // Values inside a call's arguments were counted as they went in; its replacement takes
      // them out again with the call's text, as in the rewritten line.
      const long long outerSpan = c.spanGrowth;
      c.spanGrowth = c.growth;
      const std::size_t before = c.replaced;
      const std::size_t next = ch == '%' ? ExpandReference(c, i) : InstalledBuiltins().evaluateCall(c, i);
      c.spanGrowth = outerSpan;
      if (c.replaced == before) out.append(line, i, next - i);  // no reference or call: the text stays
      i = next;
    } else {
      out += ch;
      ++i;
    }
  }
  return i;
}

}  // namespace

namespace {

// The line being rewritten, changed by `change`, must stay within the limit.
void CheckLineLimit(const ArgCursor& c, long long change) {
  if (static_cast<long long>(c.Line().size()) + change > static_cast<long long>(Rt().maxLineLength)) LineTooLong();
}

}  // namespace

void LineTooLong() { throw ScriptFault("Line too long"); }

std::size_t ReplaceInLine(ArgCursor& c, std::size_t from, std::size_t to, const std::string& value) {
  // On a prepared line [from, to) is stored text; what was put into it so far counts as well.
  const long long inner = c.out ? c.growth - c.spanGrowth : 0;
  const long long change = static_cast<long long>(value.size()) - static_cast<long long>(to - from) - inner;
  if (c.out) {
    CountReplacement(c, change);
    c.out->append(value);
    return to;
  }
  CheckLineLimit(c, change);
  c.edit.replace(from, to - from, value);
  return from + value.size();
}

std::size_t ExpandReference(ArgCursor& c, std::size_t at) {
  std::size_t length = 0;
  const std::string* value = ReferencedValue(c.Line(), at, length);
  if (!value) return at + 1;
  return ReplaceInLine(c, at, at + length, *value);
}

std::size_t ArgStart(const std::string& line, std::size_t pos) {
  if (pos >= line.size()) return line.size();
  std::size_t start = pos;
  while (start + 1 < line.size() && line[start] == ' ') ++start;
  return start;
}

namespace {

// The template of the command argument starting at `start` of a prepared line, made on its first
// read the way the scan reads it: references as they decode, every other character as it stands.
const ArgTemplate& TemplateAt(PreparedLine& p, std::size_t start) {
  for (const ArgTemplate& t : p.templates)
    if (t.start == start) return t;
  const std::string& line = *p.stored;
  ArgTemplate t;
  t.start = static_cast<std::uint32_t>(start);
  t.usable = true;
  std::size_t i = start, literal = start;
  while (i < line.size()) {
    const std::size_t next = p.nextSpecial[i];
    if (next >= line.size() || line[next] == ',') {
      i = std::min(next, line.size());
      break;
    }
    if (line[next] == '"' || line[next] == '@') {
      t.usable = false;
      break;
    }
    std::size_t length = 0;
    const VariableRef ref = line[next] == '%' ? DecodeReference(line, next, length) : VariableRef{};
    if (ref.where == VariableRef::Where::kNone) {  // a ')' or a '%' naming nothing stays as it is
      i = next + 1;
      continue;
    }
    if (next > literal) t.pieces.push_back({static_cast<std::uint32_t>(literal), static_cast<std::uint32_t>(next - literal), {}});
    t.pieces.push_back({static_cast<std::uint32_t>(next), static_cast<std::uint32_t>(length), ref});
    i = literal = next + length;
  }
  if (i > literal) t.pieces.push_back({static_cast<std::uint32_t>(literal), static_cast<std::uint32_t>(i - literal), {}});
  t.stop = static_cast<std::uint32_t>(i);
  p.templates.push_back(std::move(t));
  return p.templates.back();
}

}  // namespace

void NextArgInto(ArgCursor& c, std::string& arg) {
  arg.clear();
  const std::string& line = c.Line();
  const std::size_t start = ArgStart(c);
  if (start >= line.size()) return;
  std::size_t stop;
  if (c.prepared) {
    // Plain text up to the next ',' or the line's end needs no scan.
    if (const std::size_t end = PlainArgumentEnd(*c.prepared, start); end != std::string::npos) {
      arg.assign(line, start, end - start);
      c.pos = end < line.size() ? end + 1 : end;
      return;
    }
    const BuiltinHooks& hooks = InstalledBuiltins();
    if (line[start] == '@') {
      if (hooks.evaluateWholeArgument) {
        if (stop = hooks.evaluateWholeArgument(c, start, arg); stop != std::string::npos) {
          c.pos = stop < line.size() ? stop + 1 : stop;
          return;
        }
      }
      stop = ScanInto(c, start, false, 0, arg);
    } else if (const ArgTemplate& t = TemplateAt(*c.prepared, start); t.usable) {
      for (const ArgTemplate::Piece& piece : t.pieces) {
        if (piece.ref.where == VariableRef::Where::kNone) {
          arg.append(line.data() + piece.at, piece.length);
        } else {
          const std::string& value = ValueOf(piece.ref);
          CountReplacement(c, static_cast<long long>(value.size()) - static_cast<long long>(piece.length));
          arg.append(value.data(), value.size());
        }
      }
      stop = t.stop;
    } else {
      stop = ScanInto(c, start, false, 0, arg);
    }
  } else {
    stop = Scan(c, start, false, 0);
    arg.assign(line, start, stop - start);
  }
  c.pos = stop < line.size() ? stop + 1 : stop;
}

std::string NextArg(ArgCursor& c) {
  std::string arg;
  NextArgInto(c, arg);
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
  const std::string& line = c.Line();
  if (c.pos < line.size() && line[c.pos] == ')') return {};
  std::size_t start = c.pos + 1;
  while (start + 1 < line.size() && line[start] == ' ') ++start;
  // The line's last character is never scanned: a call must end with something after it.
  std::string arg;
  std::size_t stop = line.size();
  if (c.prepared) {
    if (start < line.size()) stop = ScanInto(c, start, true, 1, arg);
  } else {
    if (start < line.size()) stop = Scan(c, start, true, 1);
    const std::size_t end = std::min(stop, line.size());
    if (start < end) arg = line.substr(start, end - start);
  }
  if (stop >= line.size() || (line[stop] != ',' && line[stop] != ')')) SetError(kErrArgNotEnded);
  c.pos = std::min(stop, line.size());
  return arg;
}

std::string NextFuncArgOr(const std::string& fallback, ArgCursor& c) {
  std::string arg = NextFuncArg(c);
  return arg.empty() ? fallback : arg;
}

int IntArgument(std::string_view text) {
  const int value = ReadInt(text);
  Rt().okFlag = value != kNotANumber;
  return value;
}

int NextFuncInt(ArgCursor& c) { return IntArgument(NextFuncArg(c)); }

}  // namespace taluma
