#pragma once
// The dialog slice on Windows: TTLMDialog, the script's dialog form, and its elements made from the
// control classes. Clicks and close requests go back to the dialog model, which names the events.
#include <windows.h>

#include <memory>
#include <vector>

#include "controls/Bars.h"
#include "controls/Common.h"
#include "controls/DesignHandle.h"
#include "language/DialogPlatform.h"
#include "win32/Win32Dde.h"
#include "win32/Win32Elements.h"
#include "winbase/Handle.h"
#include "winbase/Window.h"

namespace taluma {

class TTLMDialog : public win::Window {
 public:
  bool Create(const DialogFrame& f);
  // What elements use and the dialog owns: declared before them so that they go first.
  std::vector<win::UniqueFont> fonts;  // fonts of named styles
  std::vector<win::UniqueIcon> icons;  // tray icons loaded by the script
  win::UniqueIcon programIcon;         // the program's own: the window's and that of tray icons that name none
  win::UniqueIcon smallIcon;           // the same for the caption
  win::UniqueBrush background;  // COLOR: the dialog's own colour; null: the system's
  // The item images its bit lists, bit combos and tables share (16 x 16), made by the first of them.
  win::UniqueImageList itemImages;
  HIMAGELIST ItemImages();
  std::vector<std::pair<HWND, int>> cursors;  // element window, cursor slot
  std::vector<HWND> fitToDialog;              // gradients that fill the client area
  std::vector<std::pair<HWND, COLORREF>> invisibleParts;  // INV elements; CLR_INVALID: the top-left pixel
  // Each element's control and the factory row it was made from.
  struct Made {
    std::unique_ptr<controls::TTLMControl> control;
    const ElementFactory* factory;
  };
  std::vector<Made> elements;
  std::unique_ptr<controls::TTLMHintWindow> tips;
  // Menu items by command id (kFirstMenuId + index): caption and shortcut.
  std::vector<MenuSpec::Item> menuItems;
  HMENU menuBar = nullptr;
  static constexpr UINT kFirstMenuId = 1000;
  // The shell's notice to a magnet's dialog, registered as a desktop toolbar client, that the task
  // bar changed: the dialog snaps to the work area's edges again.
  static constexpr UINT kTaskBarChanged = 1122;
  static constexpr UINT kNoCommand = 0xFFFF;  // a shortcut of a disabled item
  // The item whose shortcut the key `vk` with the current modifiers is, or 0.
  UINT ShortcutCommand(WPARAM vk) const;
  bool click = false;
  bool dragDrop = false;
  bool resizeEvents = false, paintEvents = false;
  bool shaped = false;                       // the window region follows the elements
  bool magnet = false, magnetActive = false;  // SNAP, and DIALOG SNAP ON/OFF
  bool design = false;
  bool helpKey = false;  // a button named HELP: F1 posts HELPBUTTON
  std::unique_ptr<controls::TTLMHandle> designHandle;  // made by the first DIALOG ATTACH
  std::unique_ptr<DdeServer> dde;                      // DDESERVER
  SIZE clientSize{};  // the last one seen: a resize is a change of it
  // Elements are numbered (their control id) in creation order from here on: the stacking of
  // pictures and labels differs from it, the order of the keyboard's mnemonics does not.
  static constexpr int kFirstElementId = 0x4000;
  int nextElementId = kFirstElementId;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void ShowMenuStates(HMENU menu);
};

// The keyboard of a script dialog, for every message loop of the runtime: Enter and Esc to the
// default and cancel buttons, accelerators, Tab and Shift+Tab between elements. True when the message
// was taken (it must then not be dispatched again).
bool TranslateDialogMessage(MSG& msg);

class Win32Dialogs : public DialogPlatform {
 public:
  int PixelsPerInch() override;
  FontScale DialogFontScale() override;
  DialogWindow CreateDialogWindow(const DialogFrame& frame) override;
  void DestroyDialogWindow(DialogWindow w) override;
  void ShowDialog(DialogWindow w) override;
  void SetSnap(DialogWindow w, bool on) override;
  void SetAppCursor(int slot, const std::string& file) override;
  void AttachHandle(DialogWindow w, ElementHandle e) override;
  void DetachHandle(DialogWindow w) override;
  void HideDialog(DialogWindow w) override;
  void RequestClose(DialogWindow w) override;
  void SetCaption(DialogWindow w, const std::string& text) override;
  std::string Caption(DialogWindow w) override;
  void FocusFirst(DialogWindow w) override;
  ElementPlace WindowBounds(DialogWindow w) override;
  void SetWindowBounds(DialogWindow w, const ElementPlace& p) override;
  int WindowState(DialogWindow w) override;
  void Maximise(DialogWindow w) override;
  int ScreenWidth() override;
  void AddMenu(DialogWindow w, const MenuSpec& menu) override;
  void PopupMenu(DialogWindow w, const std::vector<std::string>& captions, int x, int y) override;
  void ShowModal(DialogWindow w) override;
  ElementPlace DialogPlace(DialogWindow w) override;
  void SetDialogPlace(DialogWindow w, const ElementPlace& p) override;
  ElementHandle FocusedWindow(DialogWindow w) override;
  ElementHandle ParentOf(ElementHandle e) override;

  ElementHandle CreateElement(DialogWindow w, const ElementSpec& spec) override;
  ElementPlace PlaceOf(ElementHandle e) override;
  void SetPlace(ElementHandle e, const ElementPlace& p) override;
  void DestroyElement(DialogWindow w, ElementHandle e) override;
  void SetVisible(ElementHandle e, bool on) override;
  void SetEnabled(ElementHandle e, bool on) override;
  bool Focus(ElementHandle e) override;
  void SetTip(DialogWindow w, ElementHandle e, const std::string& tip) override;
  int GaugePosition(ElementHandle e) override;
  void SetPanelTexts(ElementHandle e, const std::vector<std::string>& texts) override;
  std::string PanelText(ElementHandle e, int panel) override;
  int ItemCount(ElementHandle e) override;
  std::string ItemText(ElementHandle e, int i, int column = -1) override;
  int ItemIndex(ElementHandle e) override;
  void SetItemIndex(ElementHandle e, int i) override;
  void InsertItem(ElementHandle e, int i, const std::string& text, int image = -1) override;
  void DeleteItem(ElementHandle e, int i) override;
  void ClearItems(ElementHandle e) override;
  bool MultiSelect(ElementHandle e) override;
  bool ItemSelected(ElementHandle e, int i) override;
  void SortItems(ElementHandle e, int column, bool descending) override;
  void SetTabIndex(ElementHandle e, int index) override;
  int TabIndex(ElementHandle e) override;
  bool SetDate(ElementHandle e, int year, int month, int day) override;
  void DateOf(ElementHandle e, int& year, int& month, int& day) override;
  void SetElementText(ElementHandle e, const std::string& text) override;
  std::string ElementText(ElementHandle e) override;
  void SetChecked(ElementHandle e, bool on) override;
  bool Checked(ElementHandle e) override;
  void SetRadioIndex(ElementHandle e, int index) override;
  int RadioIndex(ElementHandle e) override;
  void SetGaugePosition(ElementHandle e, int position) override;
  PictureLoad LoadPicture(ElementHandle e, const std::string& source) override;
  int AddItemImage(DialogWindow w, const std::string& source, int index) override;
  void SetFigure(ElementHandle e, std::int64_t colour1, std::int64_t colour2, int variant, unsigned flags) override;
  void SetTrayTip(ElementHandle e, const std::string& tip) override;

 private:
  TTLMDialog* Find(DialogWindow w);
  // The element of a live dialog whose window `e` is, and that dialog; nullptr when none.
  TTLMDialog::Made* FindMade(ElementHandle e, TTLMDialog** owner = nullptr);
  std::vector<std::unique_ptr<TTLMDialog>> live_;
  // Dialogs freed from inside their own messages: kept until no message of theirs is running.
  std::vector<std::unique_ptr<TTLMDialog>> dead_;
};

}  // namespace taluma
