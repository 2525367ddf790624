#include "win32/Win32DialogLists.h"

#include <climits>

#include "controls/Animation.h"
#include "controls/Calendar.h"
#include "controls/ListView.h"
#include "controls/Lists.h"
#include "controls/SpinEdit.h"
#include "controls/Tab.h"
#include "dialogs/DialogList.h"
#include "winbase/Window.h"

namespace taluma {
namespace {

// Room a header item leaves around its caption.
constexpr int kHeaderPadding = 16;

controls::ColumnAlign AlignOf(int a) {
  return a == 1 ? controls::ColumnAlign::Right : a == 2 ? controls::ColumnAlign::Centre : controls::ColumnAlign::Left;
}

}  // namespace

bool IsListElementKind(ElementKind kind) {
  switch (kind) {
    case ElementKind::List:
    case ElementKind::Combo:
    case ElementKind::Table:
    case ElementKind::Tab:
    case ElementKind::Spin:
    case ElementKind::Calendar:
    case ElementKind::Time: return true;
    default: return false;
  }
}

std::unique_ptr<controls::TTLMControl> CreateListElement(DialogWindow w, HWND parent, const ElementSpec& s) {
  const win::Place p{s.left, s.top, s.width, s.height};
  const std::string name = s.name;
  const bool click = (s.flags & kElemClick) != 0;
  auto clicked = [w, name] { dialogs::ControlClicked(w, name + "CLICK"); };
  switch (s.kind) {
    case ElementKind::List: {
      auto l = std::make_unique<controls::TTLMList>();
      if (!l->Create(parent, p, (s.flags & kElemMulti) != 0, (s.flags & kElemSorted) != 0)) return nullptr;
      int tabWidth = 16;  // dialog units, for tab characters in items
      SendMessageA(l->Handle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabWidth));
      if (click) l->OnClick = clicked;
      if (s.flags & kElemDblClick) l->OnDblClick = [w, name] { dialogs::PostDialogEvent(w, name + "DBLCLICK"); };
      return l;
    }
    case ElementKind::Combo: {
      auto c = std::make_unique<controls::TTLMCombo>();
      if (!c->Create(parent, p, (s.flags & kElemDropDownList) != 0, (s.flags & kElemSorted) != 0)) return nullptr;
      if (click) c->OnClick = clicked;
      if (s.flags & kElemExit) c->OnExit = [w, name] { dialogs::PostDialogEvent(w, name + "EXIT"); };
      return c;
    }
    case ElementKind::Table: {
      auto t = std::make_unique<controls::TTLMListView>();
      if (!t->Create(parent, p, (s.flags & kElemMulti) != 0, (s.flags & kElemSorted) != 0)) return nullptr;
      // A column without a width fits its caption; measured in the font the table shows.
      t->SetFont(win::DefaultGuiFont());
      for (std::size_t i = 0; i < s.items.size(); ++i) {
        int width = s.panelWidths[i];
        if (width < 0)
          width = static_cast<int>(SendMessageA(t->Handle(), LVM_GETSTRINGWIDTHA, 0,
                                                reinterpret_cast<LPARAM>(s.items[i].c_str()))) + kHeaderPadding;
        t->AddColumn(s.items[i], width, AlignOf(s.panelAligns[i]));
      }
      t->SetColumnClick((s.flags & kElemColumnSort) != 0);
      if (click) {
        t->OnChange = clicked;
        // The press comes after the selection change it caused: it posts only when that posted nothing.
        HWND h = t->Handle();
        t->OnClick = [w, name, h] {
          POINT at{};
          GetCursorPos(&at);
          ScreenToClient(h, &at);
          dialogs::ElementPressed(w, name + "CLICK", 0, at.x, at.y, true);
        };
      }
      if (s.flags & kElemDblClick) t->OnDblClick = [w, name] { dialogs::PostDialogEvent(w, name + "DBLCLICK"); };
      return t;
    }
    case ElementKind::Tab: {
      auto t = std::make_unique<controls::TTLMTab>();
      if (!t->Create(parent, s.items, p)) return nullptr;
      // Named after the tab chosen, not the element; no CLICK word needed.
      t->OnTabSelected = [w](const std::string& caption) { dialogs::ControlClicked(w, caption + "CLICK"); };
      return t;
    }
    case ElementKind::Spin: {
      auto n = std::make_unique<controls::TTLMSpinEdit>();
      if (!n->Create(parent, p)) return nullptr;
      // The control limits only when minimum and maximum differ: a limit not given is the widest.
      n->SetMinValue(s.hasMin ? s.minValue : INT_MIN);
      n->SetMaxValue(s.hasMax ? s.maxValue : INT_MAX);
      n->SetValue(s.position);
      if (s.flags & kElemNoEdit) n->SetEditable(false);
      if (click) n->OnClick = clicked;
      return n;
    }
    case ElementKind::Calendar: {
      auto c = std::make_unique<controls::TTLMCalendar>();
      if (!c->Create(parent, p)) return nullptr;
      if (s.position >= 1 && s.position <= 12) c->SetMonth(s.position);
      if (s.flags & kElemNoGrid) c->SetGridLines(false);
      if (s.flags & kElemNoBorder) c->SetBorder(false);
      if (click) c->OnClick = clicked;
      return c;
    }
    case ElementKind::Time: {
      auto t = std::make_unique<controls::TTLMTimeBox>();
      if (!t->Create(parent, p)) return nullptr;
      t->SetBevel((s.flags & kElemNoBorder) ? controls::Bevel::None
                  : (s.flags & kElemLowered) ? controls::Bevel::Lowered
                                             : controls::Bevel::Raised);
      if (click) t->OnClick = clicked;
      return t;
    }
    default: return nullptr;
  }
}

}  // namespace taluma
