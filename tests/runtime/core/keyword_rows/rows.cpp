// Keyword rows that must not compile, one per CASE; CASE 0 is the well-formed table they differ from.
// Compiled by check.cmake, which also expects each failure's reason in the compiler's message.
#include "builtins/Dispatch.h"
#include "language/Keywords.h"

namespace taluma {
namespace {

void A(Statement&) {}
std::string F(ArgCursor&) { return {}; }

#if CASE == 0
constexpr auto kGood = MakeKeywordTable<CommandHandler>("RUNHRUNMELSIFELSE", {{"RUNH", A}, {"RUNM", A}, {"ELSIF", A}, {"ELSE", A}});
static_assert(kGood.Consistent() && kGood.SpelledByRows());
static_assert(kGood["RUNM"] == 5 && kGood["ELSE"] == 14);
constexpr FunctionEntry kFunctions[] = {{"ABS", F}, {.word = "DLGTEXT", .handler = F, .flags = kNeedsDialog}};
static_assert(FunctionRowsMatch(kFunctions));
constexpr PackedWords kWords{"HIGHREALTIMEIDLE"};
static_assert(kWords.SpelledBy({"HIGH", "REALTIME", "IDLE"}));
#elif CASE == 1  // a word the string does not hold
constexpr auto kMissing = MakeKeywordTable<CommandHandler>("RUNHRUNM", {{"RUNH", A}, {"RUNZ", A}});
#elif CASE == 2  // RUN's first occurrence is RUNH's: its row could never be reached
constexpr auto kCaptured = MakeKeywordTable<CommandHandler>("RUNHRUN", {{"RUNH", A}, {"RUN", A}});
#elif CASE == 3  // DEL is written at the end but first occurs across BOARD and ELSIF: that copy is dead
constexpr auto kDeadCopy = MakeKeywordTable<CommandHandler>("BOARDELSIFDEL", {{"BOARD", A}, {"ELSIF", A}, {"DEL", A}});
static_assert(kDeadCopy.SpelledByRows());
#elif CASE == 4  // a function name that is not in the string for its first letter
constexpr FunctionEntry kUnknown[] = {{"ABSOLUTE", F}};
#elif CASE == 5  // AB first occurs inside ABS: two rows of one family at one position
constexpr FunctionEntry kShared[] = {{"ABS", F}, {"AB", F}};
static_assert(FunctionRowsMatch(kShared));
#elif CASE == 6  // a position written by hand that is not where the name is found
constexpr FunctionEntry kHandTyped[] = {{"ABS", F, 0, 3}};
static_assert(FunctionRowsMatch(kHandTyped));
#elif CASE == 7  // IDLE is written twice: the first copy is found, the second left over
constexpr PackedWords kTwice{"HIGHIDLEREALTIMEIDLE"};
static_assert(kTwice.SpelledBy({"HIGH", "REALTIME", "IDLE"}));
#endif

}  // namespace
}  // namespace taluma
