// The line compiler: takes a stored line apart the way the argument readers would read it, assuming
// every call reads all of its arguments (where one does not, the evaluator goes on as text). Anything
// whose reading depends on more than the stored text makes the line one that is read as text.
#include <array>

#include "language/Compiled.h"
#include "language/Runtime.h"
#include "language/Values.h"
#include "language/Variables.h"

namespace taluma {
namespace {

constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (const char ch : {',', ')', '"', '%', '@'}) t[static_cast<unsigned char>(ch)] = true;
  return t;
}();
bool Special(char ch) { return kSpecial[static_cast<unsigned char>(ch)]; }

// Thrown inside the compiler for a line it leaves to the text path.
struct NotCompiled {};

class Compiler {
 public:
  Compiler(CompiledLine& line, const std::string& s) : p_(line), s_(s) {}

  // The command arguments from `pos`, as NextArg reads them one after another.
  void CommandArgs(std::size_t pos) {
    std::vector<CompiledArg> args;
    while (pos < s_.size()) {
      CompiledArg a = Arg(ArgStart(s_, pos), false);
      a.next = static_cast<std::uint32_t>(a.stop < s_.size() ? a.stop + 1 : a.stop);
      pos = a.next;
      args.push_back(a);
    }
    p_.firstArg = static_cast<std::uint32_t>(p_.args.size());
    p_.argCount = static_cast<std::uint32_t>(args.size());
    p_.args.insert(p_.args.end(), args.begin(), args.end());
  }

 private:
  // One argument from `i`: pieces up to an unquoted ',' (or, in a call, ')'); in a call the line's last
  // character is never examined, and an argument must end on a ',' or ')'.
  CompiledArg Arg(std::size_t i, bool inCall) {
    const std::size_t keepLast = inCall ? 1 : 0;
    std::vector<Piece> pieces;
    std::string text;  // the literal being collected, quotes taken out
    std::size_t textStart = i;
    std::uint32_t quotes = 0;
    const auto flush = [&](std::size_t end) {
      if (end == textStart && quotes == 0) return;
      Piece t;
      t.at = static_cast<std::uint32_t>(textStart);
      t.length = static_cast<std::uint32_t>(end - textStart);
      t.quotes = quotes;
      if (quotes == 0) {
        t.textAt = t.at;
        t.textLength = t.length;
      } else {
        t.pooled = true;
        t.textAt = static_cast<std::uint32_t>(p_.texts.size());
        t.textLength = static_cast<std::uint32_t>(text.size());
        p_.texts += text;
      }
      const std::string_view view = t.pooled ? std::string_view(text) : std::string_view(s_).substr(t.at, t.length);
      t.plainInt = quotes == 0 && PlainInt(view.data(), view.size(), t.number);
      pieces.push_back(t);
      text.clear();
      quotes = 0;
    };
    while (i + keepLast < s_.size()) {
      const char ch = s_[i];
      if (!Special(ch)) {
        text += ch;
        ++i;
        continue;
      }
      if (ch == ',' || (inCall && ch == ')')) break;
      if (ch == '"') {
        // Inside a call a closing quote must come before the line's last character: the copy's new last
        // character would be read differently. Without one the rest of the line is taken (rare).
        const std::size_t close = s_.find('"', i + 1);
        if (close == std::string::npos || close + keepLast >= s_.size()) throw NotCompiled{};
        text.append(s_, i + 1, close - i - 1);
        quotes += 2;
        i = close + 1;
      } else if (ch == '%') {
        std::size_t length = 0;
        const VariableRef ref = DecodeReference(s_, i, length);
        if (ref.where == VariableRef::Where::kNone) {  // an ordinary character
          text += ch;
          ++i;
          continue;
        }
        if (i + length + keepLast > s_.size()) throw NotCompiled{};  // it would take the last character
        flush(i);
        Piece r;
        r.kind = Piece::Kind::kReference;
        r.at = static_cast<std::uint32_t>(i);
        r.length = static_cast<std::uint32_t>(length);
        r.ref = ref;
        pieces.push_back(r);
        i += length;
        textStart = i;
      } else if (ch == '@') {
        flush(i);
        Piece call;
        call.kind = Piece::Kind::kCall;
        call.at = static_cast<std::uint32_t>(i);
        call.call = Call(i);
        const CompiledCall& made = p_.calls[call.call];
        call.length = made.close + 1 - made.at;
        pieces.push_back(call);
        i = made.close + 1;
        textStart = i;
      } else {  // a ')' outside a call
        text += ch;
        ++i;
      }
    }
    flush(i);
    if (inCall && (i >= s_.size() || (s_[i] != ',' && s_[i] != ')'))) throw NotCompiled{};  // error 24
    CompiledArg a;
    if (pieces.size() == 1 && pieces[0].kind == Piece::Kind::kCall) a.loneCall = pieces[0].call;
    a.firstPiece = static_cast<std::uint32_t>(p_.pieces.size());
    a.pieceCount = static_cast<std::uint32_t>(pieces.size());
    a.stop = static_cast<std::uint32_t>(i);
    a.next = a.stop;
    p_.pieces.insert(p_.pieces.end(), pieces.begin(), pieces.end());
    return a;
  }

  // The call whose '@' is at `at`, its arguments read as NextFuncArg reads them up to its ')'.
  std::uint32_t Call(std::size_t at) {
    std::size_t open = at + 2;
    while (open + 1 < s_.size() && s_[open] != '(') ++open;
    if (open + 1 >= s_.size()) throw NotCompiled{};  // error 8
    CompiledCall call;
    call.at = static_cast<std::uint32_t>(at);
    call.open = static_cast<std::uint32_t>(open);
    call.nameLength = static_cast<std::uint32_t>(open - at - 1);
    const std::string_view name = std::string_view(s_).substr(at + 1, call.nameLength);
    for (const char ch : name)
      if (Special(ch)) throw NotCompiled{};
    if (name.size() <= kMaxFunctionName && TheRuntime().hooks.findFunction) {
      char upper[kMaxFunctionName];
      for (std::size_t k = 0; k < name.size(); ++k) upper[k] = UpperAscii(name[k]);
      call.builtin = TheRuntime().hooks.findFunction(std::string_view(upper, name.size()), call.function);
    }
    std::vector<CompiledArg> args;
    std::size_t pos = open;
    while (s_[pos] != ')') {
      std::size_t start = pos + 1;
      while (start + 1 < s_.size() && s_[start] == ' ') ++start;
      if (start >= s_.size()) throw NotCompiled{};
      args.push_back(Arg(start, true));
      pos = args.back().stop;
    }
    call.close = static_cast<std::uint32_t>(pos);
    call.argCount = static_cast<std::uint32_t>(args.size());
    call.firstArg = static_cast<std::uint32_t>(p_.args.size());
    p_.args.insert(p_.args.end(), args.begin(), args.end());
    Describe(call);
    p_.calls.push_back(call);
    return static_cast<std::uint32_t>(p_.calls.size() - 1);
  }

  // What the evaluator may take for granted about a call: its nesting, whether its arguments' values
  // can change while it reads them, whether its integer form can apply to its arguments: each a plain
  // integer literal, a variable or such a call.
  void Describe(CompiledCall& call) {
    call.viewable = call.builtin && !(call.function.flags & kCallsNative);
    const IntForm& form = call.function.ints;
    bool ints = call.builtin && form.core && !(call.function.flags & kNeedsDialog) &&
                call.argCount == (form.arity == 0 ? 1u : form.arity);
    for (std::uint32_t k = 0; k < call.argCount; ++k) {
      const CompiledArg& a = p_.args[call.firstArg + k];
      if (form.arity == 0) ints = ints && a.pieceCount == 0;
      else ints = ints && a.pieceCount == 1;
      for (std::uint32_t j = 0; j < a.pieceCount; ++j) {
        const Piece& piece = p_.pieces[a.firstPiece + j];
        if (piece.kind != Piece::Kind::kCall) continue;
        const CompiledCall& inner = p_.calls[piece.call];
        call.depth = std::max(call.depth, inner.depth + 1);
        call.viewable = call.viewable && inner.viewable;
        ints = ints && inner.useInts && !form.noCallArgs;
      }
      if (!ints || form.arity == 0 || k >= 2) continue;
      const Piece& piece = p_.pieces[a.firstPiece];
      IntOperand& op = call.ops[k];
      if (piece.kind == Piece::Kind::kText) {
        ints = piece.plainInt;  // any other literal is never one
        op = {IntOperand::Kind::kNumber, 0, piece.number, 0};
      } else if (piece.kind == Piece::Kind::kReference) {
        ints = piece.ref.where == VariableRef::Where::kFrame || piece.ref.where == VariableRef::Where::kGlobal;
        const auto kind = piece.ref.where == VariableRef::Where::kFrame ? IntOperand::Kind::kFrame : IntOperand::Kind::kGlobal;
        op = {kind, piece.ref.index, 0, piece.length};
      } else {
        op = {IntOperand::Kind::kCall, static_cast<std::uint16_t>(piece.call), 0, 0};
        ints = piece.call <= 0xFFFF;
      }
    }
    call.useInts = ints && call.viewable;
    call.leafArgs = call.useInts && call.depth == 1;
    const TextForm& text = call.function.text;
    call.useText = call.builtin && text.core && call.viewable && !(call.function.flags & kNeedsDialog) &&
                   call.argCount <= text.arity && (!text.noCallArgs || call.depth == 1);
    call.viewArgs = call.useText && call.depth == 1;
    for (std::uint32_t k = 0; k < call.argCount; ++k)
      call.viewArgs = call.viewArgs && p_.args[call.firstArg + k].pieceCount <= 1;
  }

  CompiledLine& p_;
  const std::string& s_;
};

// Whether a piece of `arg` reads `target`, or a call in it might (anything but a built-in that runs no
// native code).
bool Touches(const CompiledLine& p, const CompiledArg& arg, VariableRef target, std::uint32_t fromPiece) {
  for (std::uint32_t j = fromPiece; j < arg.pieceCount; ++j) {
    const Piece& piece = p.pieces[arg.firstPiece + j];
    if (piece.kind == Piece::Kind::kReference && piece.ref == target) return true;
    if (piece.kind != Piece::Kind::kCall) continue;
    const CompiledCall& call = p.calls[piece.call];
    if (!call.viewable) return true;
    for (std::uint32_t k = 0; k < call.argCount; ++k)
      if (Touches(p, p.args[call.firstArg + k], target, 0)) return true;
  }
  return false;
}

// An assignment: its variable, and how its value gets there.
void CompileAssignment(CompiledLine& p, const std::string& s, Compiler& compiler) {
  bool sawEquals = false;
  const std::size_t from = PastEquals(s, p.wordEnd, sawEquals);
  if (!sawEquals) {
    p.assign = AssignForm::kNoEquals;
    return;
  }
  compiler.CommandArgs(from);
  if (p.word.size() > 1) p.target = AssignTarget(p.word);
  if (p.target.where == VariableRef::Where::kNone || p.argCount == 0) return;
  const CompiledArg& value = p.Args()[0];
  if (value.pieceCount == 1 && p.pieces[value.firstPiece].kind == Piece::Kind::kText) {
    p.assign = AssignForm::kText;
  } else if (value.pieceCount == 1 && p.pieces[value.firstPiece].kind == Piece::Kind::kCall) {
    p.assign = AssignForm::kCall;
  } else if (value.pieceCount > 1 && p.pieces[value.firstPiece].kind == Piece::Kind::kReference &&
             p.pieces[value.firstPiece].ref == p.target && !Touches(p, value, p.target, 1)) {
    const bool oneText = value.pieceCount == 2 && p.pieces[value.firstPiece + 1].kind == Piece::Kind::kText;
    p.assign = oneText ? AssignForm::kAppendText : AssignForm::kAppend;
  }
}

}  // namespace

void CompileLine(CompiledLine& p, const std::string& s) {
  using Kind = CompiledLine::Kind;
  p.stored = &s;
  p.room = static_cast<long long>(TheRuntime().maxLineLength) - static_cast<long long>(s.size());
  if (s.empty() || s[0] == ':') {
    p.kind = Kind::kNoOp;
    return;
  }
  std::size_t end = s.find(' ');
  if (end == std::string::npos) end = s.size();
  p.wordEnd = static_cast<std::uint32_t>(end);
  p.word.assign(s, 0, end);
  if (p.word.empty()) {
    p.kind = Kind::kText;  // faults there
    return;
  }
  if (p.word[0] == '\r') {
    p.kind = Kind::kNoOp;
    return;
  }
  Compiler compiler(p, s);
  try {
    if (p.word[0] == '%') {
      UpperName(p.word);
      p.handler = Assignment;
      CompileAssignment(p, s, compiler);
      p.kind = Kind::kHandler;
      return;
    }
    UpperInPlace(p.word);
    compiler.CommandArgs(end);
    const Hooks& hooks = TheRuntime().hooks;
    p.handler = hooks.findTableCommand ? hooks.findTableCommand(p.word) : nullptr;
    p.kind = p.handler ? Kind::kHandler : Kind::kDynamic;
  } catch (const NotCompiled&) {
    p.kind = Kind::kText;
    p.handler = nullptr;
    p.assign = AssignForm::kGeneral;
    p.pieces.clear();
    p.args.clear();
    p.calls.clear();
    p.texts.clear();
  }
}

CompiledLine* CompiledLines::At(const LineStore& lines, std::size_t index) {
  if (!on_) return nullptr;
  if (store_ != &lines || lines_.size() != lines.size()) {
    lines_.clear();
    lines_.resize(lines.size());
    store_ = &lines;
  }
  CompiledLine& p = lines_[index];
  if (p.kind == CompiledLine::Kind::kUncompiled) CompileLine(p, lines[index]);
  return &p;
}

}  // namespace taluma
