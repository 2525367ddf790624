#pragma once
// The prepared form of a line: what the executor learns the first time it runs a line and need not
// learn again (what kind of line it is, its command word upper-cased, the word's handler, and for
// every @-call of a built-in function where its name ends and which function it is). Arguments are
// still read from the line's text by the readers, so every handler sees exactly the text it always
// saw. Windows-free.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "language/ArgCursor.h"
#include "language/Statement.h"
#include "language/Variables.h"
#include "loader/Script.h"

namespace taluma {

// What the builtins learn about one call beyond which function it is (a type of their own).
struct CallPlan {
  virtual ~CallPlan() = default;
};

// A built-in function found at one '@' of a line, remembered by its place in the stored text.
struct CallSite {
  const void* function = nullptr;  // the builtins' own entry; nullptr = not known yet
  std::uint32_t openAt = 0;        // distance from the '@' to its '('
  bool planned = false;            // `plan` was looked for (and may still be empty)
  std::unique_ptr<CallPlan> plan;
};

// Where a block skip starting at a line lands: the line store never changes while a script runs.
struct SkipTarget {
  enum class State : std::uint8_t { kUnknown, kFound, kFoundElsif, kMissing };
  State state = State::kUnknown;
  std::size_t line = 0;
};

// What an assignment's value is, learnt on its first run: the common forms then skip the reading.
struct ValueForm {
  enum class Kind : std::uint8_t {
    kUnknown,
    kGeneral,      // read by the argument reader
    kPlain,        // plain text to the line's end
    kCall,         // a call that may be taken directly
    kAppendPlain,  // %v = %v followed by plain text
    kAppendCall,   // %v = %v followed by such a call
  };
  Kind kind = Kind::kUnknown;
  std::uint32_t at = 0;         // the text or call (past the reference for an append)
  std::uint32_t reference = 0;  // an append: the reference's length in bytes
  VariableRef target;           // the variable assigned
};

// A command argument of plain text and references only, read once: its pieces in order. The scan
// reads any other (quotes or calls in it).
struct ArgTemplate {
  struct Piece {
    std::uint32_t at = 0, length = 0;  // in the stored line
    VariableRef ref;                   // kNone: the piece is literal text
  };
  std::uint32_t start = 0;  // where the argument's text starts
  std::uint32_t stop = 0;   // its ',' or the line's end
  bool usable = false;
  std::vector<Piece> pieces;
};

// The call that is a statement's whole condition or assigned value, found on the first run, and
// its plan once the builtins have found one: later runs go straight to it.
struct WholeCall {
  enum class State : std::uint8_t { kUnknown, kNone, kCall };
  State state = State::kUnknown;
  std::uint32_t at = 0;      // the call's '@'
  CallPlan* plan = nullptr;  // owned by the call's site
};

// Aligned so that its size is a power of two: the executor finds a line with one shift.
struct alignas(32) PreparedLine {
  enum class Kind : std::uint8_t {
    kUnprepared,  // not run yet
    kNoOp,        // empty, a label or a carriage return: nothing to run
    kText,        // read as text every time (an empty command word faults there)
    kDynamic,     // an extension command, a user-defined command or an unknown word: looked up each time
    // From here on `handler` runs the line.
    kAssign,   // %v = ...
    kBuiltin,  // a command of the built-in tables, which never change while a script runs
  };
  Kind kind = Kind::kUnprepared;
  std::size_t wordEnd = 0;
  std::string word;  // upper-cased as the handlers expect it
  CommandHandler handler = nullptr;  // kAssign and kBuiltin
  const std::string* stored = nullptr;
  std::size_t rawSize = 0;       // length of the stored line
  std::vector<CallSite> sites;   // by offset in the stored line; empty until the first call
  // From each offset, the next character a scan must look at (',', ')', '"', '%', '@') or the end.
  std::vector<std::uint32_t> nextSpecial;
  SkipTarget toElseOrEnd, toEnd, toWend;  // the block skips of IF, ELSIF, ELSE and WHILE
  ValueForm value;                        // assignments
  WholeCall whole;                        // conditions and assignments
  std::vector<ArgTemplate> templates;     // command arguments, by where they start
  // What a built-in command learns about its own line on the first run (a type of its own).
  bool commandPlanned = false;
  std::unique_ptr<CallPlan> commandPlan;
};

static_assert((sizeof(PreparedLine) & (sizeof(PreparedLine) - 1)) == 0,
              "a prepared line's size should stay a power of two: adjust its alignment");

// Reading each line only once can be switched off, so the two ways can be compared.
void SetPreparedStatements(bool on);
bool PreparedStatementsOn();

// Forgets every prepared line: a new script (or the same store refilled) is about to run.
void ResetPreparedLines();
// The prepared form of line `index` of `lines`, made on first use; nullptr when switched off.
PreparedLine* PrepareAt(const LineStore& lines, std::size_t index);

namespace detail {
// What the executor reads before every statement: a line already prepared is found without a call.
struct PreparedView {
  const LineStore* store = nullptr;  // null while switched off or not sized yet
  PreparedLine* lines = nullptr;
};
extern PreparedView gPreparedView;
}  // namespace detail

// Where the command argument starting at `start` (past its blanks) of a prepared line ends, its ','
// or the line's end, when it is plain text the argument reader takes as it stands; npos when it holds
// quotes, references or calls.
inline std::size_t PlainArgumentEnd(const PreparedLine& p, std::size_t start) {
  const std::size_t end = p.nextSpecial[start];
  if (end >= p.rawSize) return p.rawSize;
  return (*p.stored)[end] == ',' ? end : std::string::npos;
}

// The remembered call site of the '@' at `at` in the cursor's line, or nullptr when the line is not
// run from its prepared form. Inline: every call of a prepared line looks its site up.
inline CallSite* CallSiteAt(ArgCursor& c, std::size_t at) {
  PreparedLine* p = c.prepared;
  // A prepared line is read without being rewritten: `at` is the offset in the stored line.
  if (!p || at >= p->rawSize || c.Line()[at] != '@') return nullptr;
  if (p->sites.empty()) p->sites.resize(p->rawSize);
  return &p->sites[at];
}

}  // namespace taluma
