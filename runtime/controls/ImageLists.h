#pragma once
// TTLMBitList and TTLMBitCombo: the system list box and combo box, owner-drawn with a small image in
// front of every item. The image list is the dialog's, shared and not owned here. Every item's
// image index travels as the item's data, which the system gives every new item as 0: an item
// added without an image shows image 0.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "controls/Common.h"

namespace taluma::controls {

class TItemImages : public TTLMControl {
 public:
  void SetImageList(HIMAGELIST images);
  HIMAGELIST ImageList() const { return images_; }
  int AddItem(const std::string& text, int image);
  int InsertItem(int index, const std::string& text, int image);
  void PutItem(int index, const std::string& text, int image);
  void SetItemImage(int index, int image);
  int GetItemImage(int index) const;
  int Count() const;
  // OnClick: the selection changed (LBN_SELCHANGE, CBN_SELCHANGE); OnDblClick: the list's double
  // click; OnExit: the combo lost the focus. Reflected by whatever parent the control sits in.
  Notify OnDblClick;
  Notify OnExit;
  // Called for every item drawn that reaches the screen (the system may draw more items than were
  // invalidated; the clipping keeps them off the screen): whoever follows the painting (tests) may listen.
  std::function<void(int index)> OnItemPainted;

 protected:
  TItemImages(bool combo) : combo_(combo) {}
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  virtual void RepaintItem(int index);
  UINT Msg(UINT listMsg, UINT comboMsg) const { return combo_ ? comboMsg : listMsg; }

 private:
  void DrawItem(const DRAWITEMSTRUCT& di);
  HIMAGELIST images_ = nullptr;
  bool combo_;
};

class TTLMBitList : public TItemImages {
 public:
  TTLMBitList() : TItemImages(false) {}
  ~TTLMBitList() override;
  bool Create(HWND parent, const win::Place& p, bool multiSelect = false, bool sorted = false, int id = 0);
  void SetQuickPaint(bool on) { quickPaint_ = on; }

 protected:
  void RepaintItem(int index) override;

 private:
  bool quickPaint_ = true;
};

class TTLMBitCombo : public TItemImages {
 public:
  TTLMBitCombo() : TItemImages(true) {}
  ~TTLMBitCombo() override;
  bool Create(HWND parent, const win::Place& p, bool sorted = false, int id = 0);
  void SetExtended(bool on) const { SendMessageA(Handle(), CB_SETEXTENDEDUI, on, 0); }
  void SetItemIndex(int i) const { SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(i), 0); }
};

}  // namespace taluma::controls
