/*
 * Keeps one system radio button per item and holds the choice in itemIndex_; the check marks are
 * set from it, because BS_RADIOBUTTON buttons do not check themselves. A click returns to its
 * button as a reflected WM_COMMAND, goes to ButtonClicked and from there through SetItemIndex to
 * the click notification. updating_ is raised while code sets texts or check marks, and
 * ButtonClicked ignores whatever arrives meanwhile.
 */
#include "controls/RadioGroup.h"

#include <algorithm>

#include "controls/geometry/Geometry.h"
#include "winbase/Handle.h"

namespace taluma::controls {

TTLMGroupBtn::~TTLMGroupBtn() { Destroy(); }

bool TTLMGroupBtn::Create(TTLMRadioGroup& group, int index) {
  group_ = &group;
  index_ = index;
  // Created hidden: arranging shows it in its place.
  if (!CreateSystem("BUTTON", group.Handle(), WS_CHILD | BS_RADIOBUTTON | WS_TABSTOP, 0, {0, 0, 0, 0})) return false;
  SetFont(group.Font());
  // A button made while the group is disabled starts disabled; later changes reach it through
  // SetEnabled.
  EnableWindow(Handle(), group.Enabled());
  return true;
}

LRESULT TTLMGroupBtn::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case win::kReflect + WM_COMMAND:
      // The second press of a quick pair arrives as BN_DOUBLECLICKED, so it counts as a click too.
      // inClick_ drops clicks that come in while the handler is still running, for example when it
      // shows a message box.
      if ((HIWORD(wp) == BN_CLICKED || HIWORD(wp) == BN_DOUBLECLICKED) && !inClick_) {
        inClick_ = true;
        // An exception from the handler ends here: it does not unwind through the window
        // procedure, and inClick_ is still cleared.
        try {
          group_->ButtonClicked(index_);
        } catch (...) {
        }
        inClick_ = false;
      }
      return 0;
    default:
      break;
  }
  if (LRESULT r = 0; ThemedBackground(*this, msg, wp, kThemedErase | kThemedStatic | kThemedKeyCues, r)) return r;
  return TTLMControl::HandleMessage(msg, wp, lp);
}

TTLMRadioGroup::~TTLMRadioGroup() {
  // The buttons go first, while the group window that is their parent still exists.
  buttons_.clear();
  Destroy();
}

void TTLMRadioGroup::SetColors(COLORREF background, COLORREF text) {
  TTLMCustomGroup::SetColors(background, text);
  for (auto& b : buttons_) b->SetColors(background, text);
}

void TTLMRadioGroup::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  const int count = static_cast<int>(items_.size());
  // A choice past the end moves to the last item: 4 with three items becomes 2, and with no items
  // it becomes -1.
  if (itemIndex_ >= count) itemIndex_ = count - 1;
  while (static_cast<int>(buttons_.size()) > count) buttons_.pop_back();
  while (static_cast<int>(buttons_.size()) < count) {
    auto b = std::make_unique<TTLMGroupBtn>();
    // After a failure there are fewer buttons than items, so the code below counts buttons, not
    // items.
    if (!b->Create(*this, static_cast<int>(buttons_.size()))) break;
    if (HasColors()) b->SetColors(BackgroundColor(), TextColor());
    buttons_.push_back(std::move(b));
  }
  updating_ = true;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->SetText(items_[i]);
    SendMessageA(buttons_[i]->Handle(), BM_SETCHECK, static_cast<int>(i) == itemIndex_ ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  updating_ = false;
  Arrange();
}

void TTLMRadioGroup::SetItemIndex(int index) {
  // With three items 7 becomes 2, and anything below 0 becomes -1, which clears the choice.
  index = std::clamp(index, -1, static_cast<int>(items_.size()) - 1);
  if (index == itemIndex_) return;
  updating_ = true;
  if (itemIndex_ >= 0 && itemIndex_ < ButtonCount()) SendMessageA(Button(itemIndex_), BM_SETCHECK, BST_UNCHECKED, 0);
  itemIndex_ = index;
  if (itemIndex_ >= 0 && itemIndex_ < ButtonCount()) SendMessageA(Button(itemIndex_), BM_SETCHECK, BST_CHECKED, 0);
  updating_ = false;
}

void TTLMRadioGroup::SetColumns(int columns) {
  columns_ = std::clamp(columns, 1, 16);
  Arrange();
}

void TTLMRadioGroup::SetEnabled(bool on) {
  TTLMCustomGroup::SetEnabled(on);
  for (auto& b : buttons_) EnableWindow(b->Handle(), on ? TRUE : FALSE);
  Invalidate();
}

void TTLMRadioGroup::Arrange() {
  if (buttons_.empty() || !Handle()) return;
  TEXTMETRICA tm{};
  {
    win::WindowDC screen(nullptr);
    win::SelectObjectRestorer keep(screen.Get(), Font());
    GetTextMetricsA(screen.Get(), &tm);
  }
  const RECT c = ClientRect();
  const auto places = ArrangeRadioButtons(ButtonCount(), columns_, c.right, c.bottom, tm.tmHeight);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Bounds& b = places[i];
    SetWindowPos(buttons_[i]->Handle(), nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

void TTLMRadioGroup::ButtonClicked(int index) {
  if (updating_) return;
  // Clicking the item already chosen changes nothing here, but the click is still reported.
  SetItemIndex(index);
  FireClick();
}

}  // namespace taluma::controls
