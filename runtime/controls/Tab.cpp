/*
 * Wraps the system tab control, which itself holds the captions and the selection, so no copy is
 * kept here. A tab chosen by the user comes back as a reflected WM_NOTIFY and is reported with its
 * caption first, then as a plain click.
 */
#include "controls/Tab.h"

#include <commctrl.h>

namespace taluma::controls {

TTLMTab::~TTLMTab() { Destroy(); }

bool TTLMTab::Create(HWND parent, const std::vector<std::string>& captions, const win::Place& p, int id) {
  // Clipping its children keeps the tab from painting over the elements it holds.
  if (!CreateSystem(WC_TABCONTROLA, parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    WS_EX_CONTROLPARENT, p, {}, id))
    return false;
  SetTabs(captions);
  return true;
}

void TTLMTab::SetTabs(const std::vector<std::string>& captions) const {
  SendMessageA(Handle(), TCM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < captions.size(); ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    // pszText is not const, so the message gets a copy that lives until the call returns.
    std::string text = captions[i];
    item.pszText = text.data();
    SendMessageA(Handle(), TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
}

int TTLMTab::Count() const { return static_cast<int>(SendMessageA(Handle(), TCM_GETITEMCOUNT, 0, 0)); }

std::string TTLMTab::Caption(int index) const {
  char buffer[256] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  if (!SendMessageA(Handle(), TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return {};
  // The control may point pszText at its own text instead of filling the buffer, so the pointer is
  // read, not the buffer.
  return item.pszText ? item.pszText : "";
}

int TTLMTab::TabIndex() const { return static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0)); }
// TCM_SETCURSEL sends no TCN_SELCHANGE, so a change made by code is not reported.
void TTLMTab::SetTabIndex(int index) const { SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0); }

RECT TTLMTab::DisplayRect() const {
  RECT r = ClientRect();
  // FALSE turns the window rectangle into the display area; TRUE would go the other way.
  SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

LRESULT TTLMTab::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == win::kReflect + WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    if (hdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
      if (OnTabSelected) OnTabSelected(Caption(TabIndex()));
      FireClick();
    }
    return 0;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
