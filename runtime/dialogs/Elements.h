#pragma once
// DIALOG ADD: the field list, placement with its defaults, scaling and the container search, named
// styles and style words, walked over the type's row (ElementTypes.h). Windows-free: the control is
// made by the dialog platform slice from the ElementSpec worked out here.

#include <initializer_list>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "dialogs/DialogList.h"

namespace taluma::dialogs {

// The arguments of DIALOG ADD, each followed by a NUL. NextField takes the text before the next NUL
// and keeps at most 1,024 characters of what follows it.
class FieldList {
 public:
  explicit FieldList(std::string text) : rest_(std::move(text)) {}
  std::string NextField();
  bool Empty() const { return rest_.empty(); }
  const std::string& Rest() const { return rest_; }

 private:
  std::string rest_;
};

// A rectangle of an existing container, in its parent's coordinates.
struct ContainerBox {
  ElementHandle handle = 0;
  ElementHandle parent = 0;
  int top = 0, left = 0, width = 0, height = 0;
};

// Walks the containers in creation order: each whose parent is the current parent and which holds
// (top, left) becomes the parent, and top and left become relative to it.
ElementHandle FindContainer(const std::vector<ContainerBox>& containers, int& top, int& left);

// A script value in design units to pixels, across (lefts and widths) or down (tops and heights),
// and back. Under OPTION SCALE s: v x p / s with p the screen's pixels per inch, truncated (0: not
// scaled). Without OPTION SCALE: with the dialog font against the same font at 96 pixels per inch,
// rounded, so a dialog written for 96 looks the same, larger, on a finer screen.
enum class Axis { Across, Down };
int ScaleToScreen(int v, Axis axis);
int ScaleToDesign(int v, Axis axis);
// A size the script gives in pixels (a radio's rows, an item height, a panel's width): scaled with
// the font only, and only when the script sets no OPTION SCALE.
int ScaleWithFont(int v, Axis axis);

// An item-list element as a list: its rows, in display order; the current item is its selection.
// An item of a bit list, bit combo or table given as "text|image" is the text, with the image from
// the dialog's item images.
class ElementList final : public ListAccess {
 public:
  ElementList(DialogWindow dialog, ElementHandle handle, ListKind kind) : dialog_(dialog), handle_(handle), kind_(kind) {}
  ListKind Kind() const override { return kind_; }
  std::size_t Count() const override;
  int Index() const override;
  void SetIndex(int index) override;
  void Advance() override;
  std::string Item(std::size_t i, int column = -1) const override;
  bool Sort(int column) override;
  bool Reverse(int column) override;
  void Add(const std::string& text) override;
  void InsertAtCurrent(const std::string& text) override;
  void ReplaceCurrent(const std::string& text) override;
  void DeleteCurrent() override;
  void Clear() override;
  std::size_t SelectedCount() const override;
  bool MultiSelect() const override;
  bool IsSelected(std::size_t i) const override;

 private:
  void Insert(int index, const std::string& text);
  DialogWindow dialog_;
  ElementHandle handle_;
  ListKind kind_;
};

// The index of an item-image source among the item images of `d`, loading and adding it when its key
// is new; -1 when nothing could be loaded.
int ItemImageIndex(Dialog& d, const std::string& source);

// An image source as the window side takes it: "#name" (a resource) as it stands, a file located
// as data files are, with its "|n" suffix kept.
std::string ImageSourceFile(const std::string& source);

// Items separated by "|", each cut to 98 characters.
std::vector<std::string> SplitBar(const std::string& text);

// The cursor slot of a cursor word (0: none); the two letters NO are the "not allowed" cursor.
int CursorSlotOf(std::string_view upperWord);
inline constexpr int kCustomCursorSlot = 22;

// One style word of a type that knows only whole-word keywords: true when it was one of `words`,
// whose bit then goes into `flags`.
bool KeywordFlag(std::string_view upper, std::initializer_list<std::pair<std::string_view, unsigned>> words,
                 unsigned& flags);

// A whole-number field: the number, or `fallback` when empty or not a number.
int NumberOr(const std::string& field, int fallback);

// STYLE records: name, font, size, flags, background, text colour; repeated until an empty name.
void AddStyles(Dialog& d, FieldList& fields);

// The entry of DIALOG ADD on the current dialog; errors go to the runtime's error code.
void AddElement(Dialog& d, FieldList fields);

}  // namespace taluma::dialogs
