// Asking the user: @ASK, @QUERY, @MSGBOX and @INPUT.
#include "builtins/Dispatch.h"
#include "language/InteractionPlatform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

// The system's message-box flags these functions use.
constexpr unsigned kBoxOk = 0x0, kBoxOkCancel = 0x1, kBoxYesNo = 0x4, kBoxQuestion = 0x20;
constexpr int kChoseOk = 1, kChoseYes = 6;

std::string AskFunction(ArgCursor& c) {
  const std::string question = NextFuncArg(c);
  const int chosen = Interaction().ChooseInBox(question, CurrentSettings().appTitle, kBoxYesNo | kBoxQuestion);
  return chosen == kChoseYes ? "1" : "";
}

std::string QueryFunction(ArgCursor& c) {
  const std::string question = NextFuncArg(c);
  const int chosen = Interaction().ChooseInBox(question, CurrentSettings().appTitle, kBoxOkCancel | kBoxQuestion);
  return chosen == kChoseOk ? "1" : "";
}

std::string MsgBoxFunction(ArgCursor& c) {
  const std::string text = NextFuncArg(c);
  const std::string title = NextFuncArgOr(CurrentSettings().appTitle, c);
  const std::string styleArg = NextFuncArg(c);
  // An empty style is OK and Cancel; below 1 (or no number) the plain OK box.
  const std::int32_t style = Trimmed(styleArg).empty() ? 1 : ReadInt(Trimmed(styleArg));
  const unsigned flags = style == kNotANumber || style < 1 ? kBoxOk : static_cast<unsigned>(style);
  return IntText(Interaction().ChooseInBox(text, title, flags));
}

std::string InputFunction(ArgCursor& c) {
  const std::string prompt = NextFuncArg(c);
  std::string text = NextFuncArg(c);
  const bool password = Upper(Trimmed(NextFuncArg(c))) == "PASSWORD";
  if (prompt.empty()) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  const std::string fallback = text;
  Rt().okFlag = Interaction().InputBox(CurrentSettings().appTitle, prompt, text, password);
  return Rt().okFlag ? text : fallback;
}

constexpr FunctionEntry kInteractionFunctions[] = {
    {"ASK", 6, AskFunction},
    {"QUERY", 12, QueryFunction},
    {"MSGBOX", 48, MsgBoxFunction},
    {"INPUT", 8, InputFunction},
};
static_assert(FunctionRowsMatch(kInteractionFunctions));

}  // namespace

std::span<const FunctionEntry> InteractionFunctions() { return kInteractionFunctions; }

}  // namespace taluma
