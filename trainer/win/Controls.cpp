/*
 * Creates Win32 controls and turns typed calls into window messages. Create comes first for each
 * object, since the other methods send to the handle it stores; most controls get theirs from
 * CreateChild. Text, check marks and positions live in the windows themselves, while the objects
 * keep little more than handles, ids and ranges. SpinEdit and RadioGroup each combine several
 * windows, and a RadioGroup gets its final layout only in SetFont.
 */
#include "Controls.h"

#include <cstdlib>

#include "WinHandle.h"

namespace win {
namespace {
// For a child window the menu argument of CreateWindowEx carries the control id. Going through
// INT_PTR keeps the sign, so -1 stays -1 at pointer width.
HMENU IdAsMenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }
}  // namespace

HWND Control::CreateChild(HWND parent, const char* cls, const std::string& text, DWORD style, const Place& p, int id,
                          DWORD exStyle) {
  hwnd_ = CreateWindowExA(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, p.left, p.top, p.width, p.height,
                          parent, IdAsMenu(id), GetModuleHandleA(nullptr), nullptr);
  return hwnd_;
}

std::string Control::Text() const {
  // The reported length leaves out the terminator, hence the extra byte. Resizing to the count
  // actually copied removes it again: "Start" needs 6 bytes and ends up as 5.
  std::string s(static_cast<size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(hwnd_, s.data(), static_cast<int>(s.size()))));
  return s;
}

void Button::Create(HWND parent, const std::string& text, const Place& p, int id, bool isDefault) {
  CreateChild(parent, WC_BUTTONA, text, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), p, id);
}

void CheckBox::Create(HWND parent, const std::string& text, const Place& p, int id) {
  // The automatic style toggles the mark on a click, so the parent need only read the state.
  CreateChild(parent, WC_BUTTONA, text, WS_TABSTOP | BS_AUTOCHECKBOX, p, id);
}

void GroupBox::Create(HWND parent, const std::string& text, const Place& p) {
  CreateChild(parent, WC_BUTTONA, text, BS_GROUPBOX, p, -1);
}

void Label::Create(HWND parent, const std::string& text, const Place& p, bool mnemonic, int id) {
  // Without a mnemonic, SS_NOPREFIX shows an & as it stands, so "R&B" appears unchanged.
  CreateChild(parent, WC_STATICA, text, SS_LEFT | (mnemonic ? DWORD{0} : DWORD{SS_NOPREFIX}), p, id);
}

void EditBox::Create(HWND parent, const Place& p, int id, bool multiLine) {
  // ES_WANTRETURN keeps Enter in the edit where dialog key handling would otherwise take it for
  // the default button.
  const DWORD lines = multiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
  CreateChild(parent, WC_EDITA, "", WS_TABSTOP | ES_LEFT | lines, p, id, WS_EX_CLIENTEDGE);
  // The default limit (about 30000 characters) is shorter than the copy of a long test.
  SendMessageA(hwnd_, EM_SETLIMITTEXT, 0, 0);
}

void TrackBar::Create(HWND parent, const Place& p, int id, int min, int max, int tickEvery, int pos) {
  CreateChild(parent, TRACKBAR_CLASSA, "", WS_TABSTOP | TBS_VERT | TBS_RIGHT | TBS_AUTOTICKS, p, id);
  // FALSE postpones the redraw; SetPosition at the end asks for one.
  SendMessageA(hwnd_, TBM_SETRANGEMIN, FALSE, min);
  SendMessageA(hwnd_, TBM_SETRANGEMAX, FALSE, max);
  SendMessageA(hwnd_, TBM_SETTICFREQ, static_cast<WPARAM>(tickEvery), 0);
  SendMessageA(hwnd_, TBM_SETPAGESIZE, 0, 1);
  SendMessageA(hwnd_, TBM_SETLINESIZE, 0, 1);
  // Has to follow the range messages, because the control clamps the position to the range in
  // force at that moment.
  SetPosition(pos);
}

void SpinEdit::Create(HWND parent, const Place& p, int id, int min, int max, int value) {
  // Stored first because SetValue, called at the end, clamps against both.
  min_ = min;
  max_ = max;
  CreateChild(parent, WC_EDITA, "", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, p, id, WS_EX_CLIENTEDGE);
  // UDS_ALIGNRIGHT makes the arrows part of the given width, as a spin edit's are.
  upDown_ = CreateWindowExA(0, UPDOWN_CLASSA, "",
                            WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS,
                            0, 0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  // The arrows are created with no size; attaching them to the edit gives them their place inside
  // its right edge. This must precede SetValue so that the position belongs to the right edit.
  SendMessageA(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
  // The 32-bit form of the message, as the older one holds only 16-bit limits.
  SendMessageA(upDown_, UDM_SETRANGE32, static_cast<WPARAM>(min), max);
  SetValue(value);
}

void SpinEdit::SetValue(int v) const {
  if (v < min_) v = min_;
  if (v > max_) v = max_;
  SendMessageA(upDown_, UDM_SETPOS32, 0, v);
  // Written explicitly as well, so that the edit shows the clamped number whatever was typed
  // before. In a range of 1 to 60, 75 is shown as 60.
  SetText(std::to_string(v));
}

int SpinEdit::Value() const {
  const std::string t = Text();
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  // The end check turns away text such as "12a", and the empty check is needed because strtol
  // would report a plausible 0. Numbers beyond a million either way, including those strtol had to
  // saturate, also give the minimum. In a range of 1 to 60, "75" returns 75, and Clamp then makes
  // it 60.
  if (t.empty() || *end != '\0' || v < -1000000 || v > 1000000) return min_;
  return static_cast<int>(v);
}

void RadioGroup::Create(HWND parent, const std::string& caption, const Place& p, int firstId,
                        const std::vector<std::string>& items, int buttonWidth) {
  firstId_ = firstId;
  CreateChild(parent, WC_BUTTONA, caption, BS_GROUPBOX, p, -1);
  for (size_t i = 0; i < items.size(); ++i) {
    // WS_GROUP on the first button opens the group within which a click clears the other buttons.
    // The group runs until the next control that has WS_GROUP.
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
    // Ids run on from firstId without gaps, which Owns relies on. The buttons all lie at the top
    // of the frame until SetFont spreads them out.
    buttons_.push_back(CreateWindowExA(0, WC_BUTTONA, items[i].c_str(), style, p.left + 8, p.top, buttonWidth, 20,
                                       parent, IdAsMenu(firstId + static_cast<int>(i)), GetModuleHandleA(nullptr),
                                       nullptr));
  }
}

void RadioGroup::SetFont(HFONT font) const {
  Control::SetFont(font);
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  // The buttons are children of the parent, not of the frame, so the frame's screen rectangle is
  // converted to the parent's client coordinates. The 2 maps both corners.
  MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&frame), 2);
  TEXTMETRICA tm{};
  {
    WindowDC dc(hwnd_);
    // Text metrics describe the font selected into the device context, so the new font has to be
    // selected before measuring.
    SelectObjectRestorer keep(dc.Get(), font);
    GetTextMetricsA(dc.Get(), &tm);
  }
  // One column, the height below the caption shared out evenly and the remainder split above and below.
  const int count = Count();
  // Also keeps the divisions below from dividing by zero.
  if (count == 0) return;
  const int room = frame.bottom - frame.top - tm.tmHeight - 5;
  const int step = room / count;
  // With a frame 107 high, text 13 high and 3 buttons, room is 89, step 29 and the remainder 2.
  // The margin is then 13 + 1 + 1 = 15, placing the buttons at 15, 44 and 73.
  const int topMargin = tm.tmHeight + 1 + (room % count) / 2;
  for (int i = 0; i < count; ++i) {
    HWND b = buttons_[static_cast<size_t>(i)];
    RECT r{};
    GetWindowRect(b, &r);
    // Only the width is kept from the old rectangle; step becomes the height, so the buttons
    // adjoin without overlapping.
    SetWindowPos(b, nullptr, frame.left + 8, frame.top + topMargin + i * step, r.right - r.left, step,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

void RadioGroup::SetItemIndex(int index) const {
  if (index < -1) index = -1;
  if (index >= Count()) index = Count() - 1;
  // Setting a check by message does not clear the neighbours as a click does, so each button is
  // set explicitly. For an empty group the index ends as -1 and nothing is sent.
  for (int i = 0; i < Count(); ++i)
    SendMessageA(buttons_[static_cast<size_t>(i)], BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

int RadioGroup::ItemIndex() const {
  for (int i = 0; i < Count(); ++i)
    if (SendMessageA(buttons_[static_cast<size_t>(i)], BM_GETCHECK, 0, 0) == BST_CHECKED) return i;
  return -1;
}

void StatusBar::Create(HWND parent, const Place& p, int id) {
  // Placed by us, not by the control, so it keeps the form's 19 pixels. One part rather than simple
  // mode: WM_GETTEXT answers with part 0, which lets other programs read the line.
  CreateChild(parent, STATUSCLASSNAMEA, "", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, p, id);
  // A right edge of -1 extends the part to the end of the bar.
  int right = -1;
  SendMessageA(hwnd_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right));
}

void StatusBar::SetText(const std::string& text) const {
  SendMessageA(hwnd_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TextWindow::Create(HWND parent, const Place& p, int id) {
  // ES_READONLY stops typing but not EM_REPLACESEL, so InsertAtCaret still works. ES_NOHIDESEL
  // keeps the selection visible without the focus.
  CreateChild(parent, WC_EDITA, "",
              WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_NOHIDESEL | ES_AUTOVSCROLL | ES_LEFT, p, id,
              WS_EX_CLIENTEDGE);
  // The default limit (about 30000 characters) is shorter than a long file test.
  SendMessageA(hwnd_, EM_SETLIMITTEXT, 0, 0);
}

void TextWindow::InsertAtCaret(const std::string& text) const {
  // FALSE keeps the insertion out of the undo buffer. The caret ends up after the new text, so
  // successive calls follow on from one another.
  SendMessageA(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

std::vector<std::string> TextWindow::Lines() const {
  std::vector<std::string> lines;
  const auto count = static_cast<int>(SendMessageA(hwnd_, EM_GETLINECOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // EM_LINELENGTH expects a character index, not a line number, so the line's first character is
    // looked up. Lines wrapped by the control count separately.
    const auto start = static_cast<WPARAM>(SendMessageA(hwnd_, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
    const auto len = static_cast<size_t>(SendMessageA(hwnd_, EM_LINELENGTH, start, 0));
    // EM_GETLINE takes the buffer size in the first WORD of the buffer and adds no terminator.
    std::string line(len < sizeof(WORD) ? sizeof(WORD) : len, '\0');
    *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(len);
    const auto got = static_cast<size_t>(
        SendMessageA(hwnd_, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data())));
    // Drops the padding that gave a very short line room for the size word; an empty line shrinks
    // from 2 bytes to 0.
    line.resize(got);
    lines.push_back(std::move(line));
  }
  // The empty line after a final line end is where the caret goes, not a line of text.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void ToolTips::Create(HWND parent) {
  parent_ = parent;
  hwnd_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
}

namespace {
// The parent and control handles together identify a tool, so adding, updating and querying must
// build the same pair. TTF_SUBCLASS lets the tip window watch the control's mouse messages itself,
// with no relaying by the parent.
TTTOOLINFOA ToolInfo(HWND parent, HWND control) {
  TTTOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = parent;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  return ti;
}
}  // namespace

void ToolTips::Add(HWND control, const std::string& text) {
  TTTOOLINFOA ti = ToolInfo(parent_, control);
  ti.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(hwnd_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void ToolTips::SetToolText(HWND control, const std::string& text) {
  TTTOOLINFOA ti = ToolInfo(parent_, control);
  ti.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(hwnd_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

std::string ToolTips::ToolText(HWND control) const {
  char buf[256] = {};
  TTTOOLINFOA ti = ToolInfo(parent_, control);
  ti.lpszText = buf;
  // The size argument limits the copy to the buffer, terminator included. The buffer starts
  // zeroed, so a control without a tip yields an empty string.
  SendMessageA(hwnd_, TTM_GETTEXTA, sizeof buf, reinterpret_cast<LPARAM>(&ti));
  return buf;
}

}  // namespace win
