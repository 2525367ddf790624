#pragma once
// The compiled form of a line, made on its first run: what kind of statement it is, its command word
// and handler, and its arguments taken apart the way the argument readers would take them: pieces of
// literal text, variable references and function calls with their own compiled arguments, and where
// each argument stops. Lines whose reading depends on more than the stored text (a call with no '(', an
// argument the line's end cuts off, quotes at the line's end) are not compiled: they are read as text.
// One evaluator (Evaluator.cpp) runs the pieces; the line length is counted in one place (LineBudget).
// Windows-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/ArgCursor.h"
#include "language/Calls.h"
#include "language/Statement.h"
#include "language/Frames.h"
#include "loader/Script.h"

namespace taluma {

struct Piece {
  enum class Kind : std::uint8_t { kText, kReference, kCall };
  Kind kind = Kind::kText;
  bool pooled = false;     // kText: its text is in the line's `texts` (quotes taken out)
  bool plainInt = false;   // kText: the text is a plain integer, `number`
  std::uint32_t at = 0;    // where it starts in the stored line
  std::uint32_t length = 0;  // how many stored characters it takes
  std::uint32_t textAt = 0, textLength = 0;  // kText: the text the scan leaves
  std::uint32_t quotes = 0;  // kText: quote characters the scan deletes from it
  VariableRef ref;           // kReference
  std::uint32_t call = 0;    // kCall: index in the line's calls
  std::int32_t number = 0;   // kText with plainInt
};

struct CompiledArg {
  static constexpr std::uint32_t kNoCall = ~0u;
  std::uint32_t firstPiece = 0, pieceCount = 0;
  std::uint32_t stop = 0;  // its ',' or ')', or the line's end
  std::uint32_t next = 0;  // where the reader leaves the cursor
  std::uint32_t loneCall = kNoCall;  // the call it is made of, when it is one call and nothing else
};

// An argument of a call whose integer form the compiler chose, as the form reads it.
struct IntOperand {
  enum class Kind : std::uint8_t { kNumber, kFrame, kGlobal, kCall };
  Kind kind = Kind::kNumber;
  std::uint16_t index = 0;   // the slot, or the call's index in the line
  std::int32_t number = 0;   // kNumber
  std::uint32_t length = 0;  // a reference's length in the stored line
};

struct CompiledCall {
  bool builtin = false;    // `function` is its built-in; otherwise an extension's function or a label
  bool useInts = false;    // its arguments are of kinds the integer form can take
  bool viewable = false;   // no call inside its arguments can change a variable
  bool leafArgs = false;   // useInts, and every argument is a literal or a reference
  bool useText = false;    // its text form applies to its arguments
  bool viewArgs = false;   // useText, and no argument is a call or more than one piece
  std::uint32_t depth = 1;  // calls nested one inside the other, this one included
  std::uint32_t at = 0, open = 0, close = 0;  // its '@', '(' and ')'
  std::uint32_t firstArg = 0, argCount = 0;
  FunctionForms function;
  IntOperand ops[2];             // useInts: the form's arguments
  std::uint32_t nameLength = 0;  // the name runs from at + 1
  // A label's line, looked up on the first call that needs it (labels do not change while a script
  // runs): kUnresolved until then, kNoLabel when there is none.
  static constexpr std::int64_t kUnresolved = -2, kNoLabel = -1;
  mutable std::int64_t label = kUnresolved;
};

// Where a block skip starting at a line lands: the line store never changes while a script runs.
struct SkipTarget {
  enum class State : std::uint8_t { kUnknown, kFound, kFoundElsif, kMissing };
  State state = State::kUnknown;
  std::size_t line = 0;
};
enum class SkipKind : std::uint8_t { kElseOrEnd, kEnd, kWend };

// What a command learns about its own line on the first run (a type of its own).
struct CommandMemo {
  virtual ~CommandMemo() = default;
};

// How an assignment's value reaches its variable.
enum class AssignForm : std::uint8_t {
  kGeneral,  // read into the level's buffer, then handed over
  kNoEquals,  // error 6
  kText,     // one literal: it is the value
  kCall,     // one call: its result goes straight into the variable
  kAppend,   // the variable itself, then text that reads nothing it changes: appended in place
  kAppendText,  // the variable itself, then one literal
};

// Aligned so that its size is a power of two: the executor finds a line with one shift.
struct alignas(32) CompiledLine {
  enum class Kind : std::uint8_t {
    kUncompiled,  // not run yet
    kText,        // read as text every time
    kNoOp,        // empty, a label or a carriage return: nothing to run
    kDynamic,     // an extension command, a user-defined command or an unknown word: looked up each time
    kHandler,     // `handler` runs it: a built-in command or an assignment
  };
  Kind kind = Kind::kUncompiled;
  AssignForm assign = AssignForm::kGeneral;
  std::uint32_t wordEnd = 0;
  std::uint32_t firstArg = 0, argCount = 0;  // the command's arguments
  long long room = 0;  // how much the line may grow: the runtime's limit less its length
  std::string word;  // upper-cased as the handlers expect it
  CommandHandler handler = nullptr;
  const std::string* stored = nullptr;
  VariableRef target;  // an assignment's variable (kNone: an element name, or none)
  std::vector<Piece> pieces;
  std::vector<CompiledArg> args;
  std::vector<CompiledCall> calls;
  std::string texts;  // literal texts whose quotes the scan deletes
  // Learnt while the line runs: where its block skips land (by SkipKind), and its command's memo.
  mutable std::array<SkipTarget, 3> skips{};
  mutable bool memoTried = false;
  mutable std::unique_ptr<CommandMemo> memo;

  std::string_view TextOf(const Piece& p) const {
    return std::string_view(p.pooled ? texts : *stored).substr(p.textAt, p.textLength);
  }
  const CompiledArg* Args() const { return args.data() + firstArg; }
};

// Command argument `k` of a compiled line when it is plain text (no quotes, references or calls):
// what it reads as whenever it is read, which a command may remember in its memo. False otherwise.
inline bool PlainCommandArg(const CompiledLine& line, std::uint32_t k, std::string_view& text) {
  if (k >= line.argCount) return false;
  const CompiledArg& a = line.Args()[k];
  if (a.pieceCount == 0) {
    text = {};
    return true;
  }
  const Piece& p = line.pieces[a.firstPiece];
  if (a.pieceCount != 1 || p.kind != Piece::Kind::kText || p.quotes != 0) return false;
  text = line.TextOf(p);
  return true;
}
// Points the cursor at a compiled line, on the blank after its command word. Inline: every compiled
// statement starts here.
// The reading state of a call (inCall, given arguments, viewable) is back at rest after every
// statement that did not fault; a fault resets it (RestCursor).
inline void StartCompiled(ArgCursor& c, const CompiledLine& line) {
  c.stored = line.stored;
  c.compiled = &line;
  c.text = line.stored;  // read as stored, never rewritten
  c.pos = line.wordEnd;
  c.budget = {line.room, 0};
  c.next = line.Args();
  c.last = c.next + line.argCount;
}
inline void RestCursor(ArgCursor& c) {
  c.given = nullptr;
  c.givenLeft = 0;
  c.inCall = false;
  c.viewable = false;
}

// Passes over the first `n` command arguments of a compiled line, plain ones a memo has taken.
inline void SkipPlainArgs(ArgCursor& c, std::uint32_t n) {
  c.pos = c.next[n - 1].next;
  c.next += n;
}

static_assert((sizeof(CompiledLine) & (sizeof(CompiledLine) - 1)) == 0,
              "a compiled line's size should stay a power of two: adjust its alignment");

// Compiles one stored line (the builtins must be installed: the compiler looks up commands and
// functions).
void CompileLine(CompiledLine& line, const std::string& stored);

// The compiled lines of the running script, one per stored line, made on first use. Sized once per
// script: handlers hold references into it while nested calls run other lines.
class CompiledLines {
 public:
  void SetOn(bool on) {
    on_ = on;
    Clear();
  }
  bool On() const { return on_; }
  void Clear() {
    store_ = nullptr;
    std::vector<CompiledLine>().swap(lines_);
  }
  // The compiled form of line `index`, made now if it is not yet; nullptr while switched off.
  CompiledLine* At(const LineStore& lines, std::size_t index);
  // A line of a built-in command or an assignment compiled already, for the executor's quick look
  // before every statement; nullptr otherwise.
  CompiledLine* Ready(const LineStore& lines, std::size_t index) {
    if (store_ != &lines) return nullptr;
    CompiledLine* p = &lines_[index];
    return p->kind == CompiledLine::Kind::kHandler ? p : nullptr;
  }

 private:
  bool on_ = true;
  const LineStore* store_ = nullptr;  // null while switched off or not sized yet
  std::vector<CompiledLine> lines_;
};

}  // namespace taluma
