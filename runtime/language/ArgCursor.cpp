#include "language/ArgCursor.h"

#include <algorithm>
#include <array>

#include "language/Compiled.h"
#include "language/Evaluator.h"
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

// Characters a scan must look at; every other one is taken as it is.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (const char ch : {',', ')', '"', '%', '@'}) t[static_cast<unsigned char>(ch)] = true;
  return t;
}();

// Where NextArg leaves the cursor after an argument that stopped at `stop`.
std::size_t PastArg(const std::string& line, std::size_t stop) { return stop < line.size() ? stop + 1 : stop; }

// NextFuncArg's end on the text path: its stop must be a ',' or ')'.
void EndFuncArg(ArgCursor& c, std::size_t stop) {
  const std::string& line = c.Line();
  if (stop >= line.size() || (line[stop] != ',' && line[stop] != ')')) SetError(kErrArgNotEnded);
  c.pos = std::min(stop, line.size());
}

// An argument given already (see ArgCursor::given): taken with the cursor where its reading left it.
void TakeGiven(ArgCursor& c, std::string& arg) {
  arg = c.given->text;
  c.pos = c.given->pos;
  ++c.given;
  --c.givenLeft;
  ++c.next;
}

}  // namespace

std::size_t ScanText(ArgCursor& c, std::size_t i, bool inCall, std::size_t keepLast) {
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
    else if (ch == '@') i = EvaluateCallText(c, i);
    else ++i;
  }
  return i;
}

void SwitchToText(ArgCursor& c) {
  c.edit.assign(*c.stored);
  c.text = &c.edit;
  c.compiled = nullptr;
}

void StartText(ArgCursor& c, const std::string& stored, std::size_t maxLine) {
  c.stored = &stored;
  c.compiled = nullptr;
  c.pos = 0;
  c.budget = {static_cast<long long>(maxLine) - static_cast<long long>(stored.size()), 0};
  c.given = nullptr;
  c.givenLeft = 0;
  c.inCall = false;
  c.viewable = false;
  c.edit.assign(stored);  // the copy keeps its capacity from line to line
  c.text = &c.edit;
  c.next = c.last = nullptr;
}

void LineTooLong() { throw ScriptFault("Line too long"); }

std::size_t ReplaceInLine(ArgCursor& c, std::size_t from, std::size_t to, const std::string& value, long long hidden) {
  // The whole line's growth: what the compiled pieces put in, and what the copy shows.
  const long long shown = static_cast<long long>(c.edit.size()) - static_cast<long long>(c.stored->size());
  const long long change = static_cast<long long>(value.size()) - static_cast<long long>(to - from) - hidden;
  if (c.budget.compiled + shown + change > c.budget.room) LineTooLong();
  c.budget.compiled -= hidden;  // replaced with the rest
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

void NextArgInto(ArgCursor& c, std::string& arg) {
  arg.clear();
  if (c.compiled) {
    if (!c.inCall) {
      if (c.next == c.last) return;  // past the last argument: the cursor is at the line's end
      const CompiledArg& a = *c.next;
      const std::size_t stop = EvalArg(c, a, false, arg);
      if (stop == kCompiledStop) {
        c.pos = a.next;
        ++c.next;
      } else {
        c.pos = PastArg(c.Line(), stop);
      }
      return;
    }
    SwitchToText(c);  // a command's reader inside a call: the rest is read as text
  }
  const std::string& line = c.Line();
  const std::size_t start = ArgStart(c);
  if (start >= line.size()) return;
  const std::size_t stop = ScanText(c, start, false, 0);
  arg.assign(line, start, stop - start);
  c.pos = PastArg(line, stop);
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

void NextFuncArgInto(ArgCursor& c, std::string& arg) {
  if (c.givenLeft) return TakeGiven(c, arg);
  arg.clear();
  if (c.compiled) {
    if (c.inCall) {
      if (c.next == c.last) return;  // resting on ')'
      const CompiledArg& a = *c.next;
      const std::size_t stop = EvalArg(c, a, true, arg);
      if (stop == kCompiledStop) {
        c.pos = a.next;
        ++c.next;
      } else {
        EndFuncArg(c, stop);
      }
      return;
    }
    SwitchToText(c);  // a function's reader outside a call: the rest is read as text
  }
  const std::string& line = c.Line();
  if (c.pos < line.size() && line[c.pos] == ')') return;
  std::size_t start = c.pos + 1;
  while (start + 1 < line.size() && line[start] == ' ') ++start;
  // The line's last character is never scanned: a call must end with something after it.
  std::size_t stop = line.size();
  if (start < line.size()) stop = ScanText(c, start, true, 1);
  const std::size_t end = std::min(stop, line.size());
  if (start < end) arg.assign(line, start, end - start);
  EndFuncArg(c, stop);
}

std::string NextFuncArg(ArgCursor& c) {
  std::string arg;
  NextFuncArgInto(c, arg);
  return arg;
}

std::string_view NextFuncArgView(ArgCursor& c, std::string& scratch) {
  if (c.compiled && c.inCall && !c.givenLeft && c.next != c.last && c.next->pieceCount == 1) {
    const CompiledLine& line = *c.compiled;
    const Piece& p = line.pieces[c.next->firstPiece];
    std::string_view view;
    if (p.kind == Piece::Kind::kText) {
      c.budget.compiled -= p.quotes;
      view = line.TextOf(p);
    } else if (p.kind == Piece::Kind::kReference && c.viewable) {
      const std::string& value = ValueOf(p.ref);
      CountGrowth(c, static_cast<long long>(value.size()) - static_cast<long long>(p.length));
      view = value;
    } else {
      NextFuncArgInto(c, scratch);
      return scratch;
    }
    c.pos = c.next->next;
    ++c.next;
    return view;
  }
  NextFuncArgInto(c, scratch);
  return scratch;
}

std::string NextFuncArgOr(const std::string& fallback, ArgCursor& c) {
  std::string arg = NextFuncArg(c);
  return arg.empty() ? fallback : arg;
}

int IntArgument(std::string_view text) {
  const int value = ReadInt(text);
  TheRuntime().okFlag = value != kNotANumber;
  return value;
}

int NextFuncInt(ArgCursor& c) {
  const NumberArg n = NextFuncNumber(c);
  TheRuntime().okFlag = n.value != kNotANumber;
  return n.value;
}

}  // namespace taluma
