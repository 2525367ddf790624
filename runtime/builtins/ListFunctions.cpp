// Reading lists: numbered lists and the list-like elements of the current dialog, through the one
// access layer the LIST command uses too.
#include "language/Lists.h"
#include "language/Runtime.h"
#include "language/Values.h"
#include "builtins/Dispatch.h"

namespace taluma {
namespace {

std::string CountFunction(ArgCursor& c) {
  ListAccess* list = ListOrError(NextFuncArg(c));
  return list ? IntText(static_cast<long long>(list->Count())) : std::string();
}

// @item and @next: an index argument moves the current index first (a non-number to none).
void ItemInto(ListAccess* list, std::string_view indexText, std::string_view columnText, bool advance,
              std::string& out) {
  out.clear();
  if (!list) return;
  if (!indexText.empty()) {
    const std::int32_t index = ReadInt(indexText);
    list->SetIndex(index == kNotANumber ? -1 : index);
  }
  std::int32_t column = columnText.empty() ? -1 : ReadInt(columnText);
  if (column == kNotANumber) column = -1;
  TheRuntime().okFlag = list->TakeCurrent(column, advance, out);
}

// The list is looked up before the other arguments are read, so an error it sets is set by then.
std::string ReadItem(ArgCursor& c, bool advance) {
  ListAccess* list = ListOrError(NextFuncArg(c));
  const std::string indexText = NextFuncArg(c);
  const std::string columnText = NextFuncArg(c);
  std::string item;
  ItemInto(list, indexText, columnText, advance, item);
  return item;
}

std::string ItemFunction(ArgCursor& c) { return ReadItem(c, false); }
std::string NextFunction(ArgCursor& c) { return ReadItem(c, true); }
// The same on arguments read already: the handler looks the list up between its reads, which sets
// its error before the rest is read, so this is taken only where no argument is a call.
template <bool Advance>
void ItemOf(const std::string_view* args, std::string& out) {
  ItemInto(ListOrError(args[0]), args[1], args[2], Advance, out);
}
std::string IndexFunction(ArgCursor& c) {
  ListAccess* list = ListOrError(NextFuncArg(c));
  return list ? IntText(list->Index()) : std::string();
}

// Case-blind, over the items as they are.
std::string MatchFunction(ArgCursor& c) {
  std::string scratch;
  ListAccess* list = ListOrError(NextFuncArgView(c, scratch));
  const std::string wanted = NextFuncArg(c);
  if (!list) return {};
  const int from = list->Index() < 0 ? 0 : list->Index();
  for (std::size_t i = static_cast<std::size_t>(from); i < list->Count(); ++i) {
    if (FindNoCase(list->ItemView(i, scratch), wanted) != std::string_view::npos) {
      list->SetIndex(static_cast<int>(i));
      return "1";
    }
  }
  return {};
}

std::string TextFunction(ArgCursor& c) {
  ListAccess* list = ListOrError(NextFuncArg(c));
  if (!list) return {};
  RequireLineRoom(list->TextLength());
  return list->Text();
}

std::string SelectedFunction(ArgCursor& c) {
  ListAccess* list = ListOrError(NextFuncArg(c));
  if (!list) return {};
  if (list->Kind() == ListKind::Numbered) return list->Index() >= 0 ? "1" : "0";
  if (list->MultiSelect()) return IntText(static_cast<long long>(list->SelectedCount()));
  return list->SelectedCount() > 0 ? "1" : "0";
}

// Only list boxes and tables have a set of selected items.
std::string ItemsFunction(ArgCursor& c) {
  ListAccess* list = ListOrError(NextFuncArg(c));
  if (!list) return {};
  const ListKind kind = list->Kind();
  if (kind != ListKind::ListBox && kind != ListKind::BitList && kind != ListKind::Table) {
    SetError(kErrInvalidList);
    return {};
  }
  if (kind != ListKind::Table && !list->MultiSelect()) return {};
  std::string out;
  for (std::size_t i = 0; i < list->Count(); ++i) {
    if (!list->IsSelected(i)) continue;
    out += list->Item(i);
    out += '\r';
  }
  return out;
}

constexpr FunctionEntry kLists[] = {
    {"COUNT", CountFunction},
    {.word = "ITEM", .handler = ItemFunction, .text = {ItemOf<false>, 3, true}},
    {"MATCH", MatchFunction},
    {"INDEX", IndexFunction},
    {"ITEMS", ItemsFunction},
    {.word = "NEXT", .handler = NextFunction, .text = {ItemOf<true>, 3, true}},
    {"TEXT", TextFunction},
    {"SELECTED", SelectedFunction},
};
static_assert(FunctionRowsMatch(kLists));

}  // namespace

std::span<const FunctionEntry> ListFunctions() { return kLists; }

}  // namespace taluma
