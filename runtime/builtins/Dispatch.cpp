// The dispatch itself: one index built from every family's table, the lookup the language calls, and
// the core family (events, errors, the OK flag, the dialog functions).
#include "builtins/Dispatch.h"

#include "dialogs/DialogCommand.h"
#include "dialogs/DialogList.h"
#include "language/Errors.h"
#include "language/Events.h"
#include "language/Runtime.h"

namespace taluma {
namespace {

bool Ok(const std::string_view*) { return TheRuntime().okFlag; }
NumberResult OkInts(std::int32_t, std::int32_t) { return {true, TheRuntime().okFlag ? 1 : 0}; }

constexpr FunctionEntry kCore[] = {
    {"EVENT", EventFunction},        // the next queued event
    {"ERROR", ErrorFunction},        // trapped error code and line
    TextRow<1, TestText<Ok>>("OK", {OkInts, 0, true}),  // the OK flag
    {.word = "DLGTEXT", .handler = dialogs::DlgTextFunction, .flags = kNeedsDialog},
    {.word = "DLGPOS", .handler = dialogs::DlgPosFunction, .flags = kNeedsDialog},
    {.word = "FOCUS", .handler = dialogs::FocusFunction, .flags = kNeedsDialog},
};
static_assert(FunctionRowsMatch(kCore));

// The longest packed string decides how many positions a range can have.
constexpr std::size_t kMaxPosition = 100;

using Index = std::array<std::array<const FunctionEntry*, kMaxPosition + 1>, 8>;

// Built once from the family tables; a lookup then costs one substring search and one array read.
const Index& FunctionIndex() {
  static const Index index = [] {
    Index built{};
    for (std::span<const FunctionEntry> family : FunctionFamilies())
      for (const FunctionEntry& f : family)
        built[FunctionRange(f.word[0])][f.position] = &f;
    return built;
  }();
  return index;
}

}  // namespace

std::span<const FunctionEntry> CoreFunctions() { return kCore; }

std::span<const std::span<const FunctionEntry>> FunctionFamilies() {
  static const std::array<std::span<const FunctionEntry>, 12> families = {
      CoreFunctions(),     StringFunctions(),  LogicFunctions(),   NumberFunctions(),
      DateTimeFunctions(), ListFunctions(),    RegistryFunctions(), WindowFunctions(),
      InteractionFunctions(), ProcessFunctions(), LibraryFunctions(), FileFunctions()};
  return families;
}

bool FindFunction(std::string_view upperName, FunctionForms& out) {
  if (upperName.empty()) return false;
  const std::size_t range = FunctionRange(upperName[0]);
  const std::size_t pos = FindKeyword(kFunctionNames[range], upperName);
  const FunctionEntry* f = pos == 0 ? nullptr : FunctionIndex()[range][pos];
  if (!f) return false;
  out = {f->handler, f->flags, f->ints, f->text};
  return true;
}

}  // namespace taluma
