/*
 * Runs the main window from class registration to saving the settings when it closes.
 * CreateWindowExA raises WM_CREATE, which builds the controls; FormCreate then loads the settings
 * and makes the sound output and the learning part. Start generates a text, waits a second and
 * opens the device, after which the output reports back through RenderCharacter, Resuming,
 * OpenFailed and DeviceClosed. session_ is what they share: the slider handlers write its keyer,
 * the output is given its text and read position, and its recorder is opened at Start and ended
 * when the device closes.
 */
#include "MainForm.h"

#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "ControlIds.h"
#include "Learning.h"
#include "MenuBar.h"
#include "SettingsForm.h"
#include "SettingsIds.h"
#include "morse/MorseCode.h"
#include "practice/PracticeText.h"
#include "sound/EncoderStart.h"
#include "wave/Recording.h"
#include "win/BoundWindowProc.h"
#include "win/Delay.h"
#include "win/Registry.h"
#include "win/Trace.h"
#include "win/WindowPos.h"

namespace {

using namespace mainform;

constexpr int kClientWidth = 544;
constexpr int kClientHeight = 335;
constexpr const char* kProductLine = "Dahdit 1.0 - Morse code practice";

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  // The path "C:\Apps\trainer.exe" gives "C:\Apps\". Without a separator, npos + 1 wraps to 0 and
  // the result is empty.
  return s.substr(0, s.find_last_of("\\/") + 1);  // keeps the separator
}

}  // namespace

TMorseMain::TMorseMain() = default;
TMorseMain::~TMorseMain() = default;

bool TMorseMain::Create(HINSTANCE instance, int show) {
  // The track bar and up-down classes must be registered before WM_CREATE makes controls of them.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = win::BoundWindowProc<TMorseMain, &TMorseMain::hwnd_, &TMorseMain::WndProc>;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  // A class left registered by an earlier window of this process is as good as a new one, so that
  // error does not count.
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  // A single fixed border with system menu and minimise box only: the layout is made for one size.
  // The menu bar sits above the client area, which keeps its size.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  HMENU menu = mainform::BuildMenuBar();
  // CreateWindowExA takes the outer size, so the 544 by 335 client area is first grown by the
  // border, the caption and, if there is one, the menu bar.
  RECT r{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&r, style, menu != nullptr, 0);
  // WM_CREATE is handled inside this call, so the controls exist by the time FormCreate uses them.
  if (!CreateWindowExA(WS_EX_CONTROLPARENT, kClassName, "Dahdit", style, CW_USEDEFAULT, CW_USEDEFAULT,
                       r.right - r.left, r.bottom - r.top, nullptr, menu, instance, this)) {
    // A menu is destroyed along with the window it belongs to; with no window it has to be freed
    // here.
    if (menu) DestroyMenu(menu);
    return false;
  }
  FormCreate();
  ShowWindow(hwnd_, show);
  UpdateWindow(hwnd_);
  return true;
}

LRESULT TMorseMain::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_VSCROLL:
      // lp holds the track bar's handle; it is zero for a window's own scroll bar.
      if (lp) OnTrackBar(reinterpret_cast<HWND>(lp));
      return 0;
    case DM_GETDEFID:
      // Keyboard handling for dialogs asks for the default button with this message. A plain
      // window has to answer it itself, or Enter would not reach Start.
      return MAKELRESULT(kStartId, DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
      // A read-only edit asks as a static does; the text window keeps the window colour.
      if (reinterpret_cast<HWND>(lp) == TextWin.Handle()) {
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      // Labels, check boxes and track bars sit on the form's face colour.
      SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CLOSE:
      // Stopping the sound takes time, and a second close request arriving meanwhile must not
      // begin the shutdown again.
      if (closing_) return 0;
      if (inLeadIn_) {
        // Closed before the device opened: the Start handler finishes first, then closes.
        closePending_ = true;
        return 0;
      }
      closing_ = true;
      // The sound is stopped while the window still exists, because the device's messages arrive
      // at this window procedure.
      FormCloseQuery();
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // The child windows still exist during WM_DESTROY, so the settings can be read from them.
      FormDestroy();
      PostQuitMessage(0);
      return 0;
    default:
      if (morse::HandleDeviceMessage(wave_.get(), msg, lp)) return 0;
      break;
  }
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

void TMorseMain::CreateControls() {
  const HWND w = hwnd_;
  StartBtn.Create(w, "&Start", {8, 16, 96, 25}, kStartId, true);
  PauseBtn.Create(w, "&Pause", {8, 48, 96, 25}, kPauseId);
  PauseBtn.SetEnabled(false);
  cbDispEnd.Create(w, "Display at end?", {8, 80, 96, 17}, kDispEndId);
  cbMakeWav.Create(w, "Make WAV file?", {8, 168, 97, 17}, kMakeWavId);
  TextWin.Create(w, {112, 8, 422, 177}, kTextWinId);

  // Group frames first, so the controls inside come later in the tab order.
  GroupBox1.Create(w, "Speed (wpm)", {8, 192, 96, 120});
  SpeedTrackBar.Create(w, {8 + 16, 192 + 16, 33, 98}, kSpeedId, 10, 60, 5, 25);
  labels_[0].Create(w, "10", {8 + 56, 192 + 20, 30, 13});
  labels_[1].Create(w, "25", {8 + 56, 192 + 44, 30, 13});
  labels_[2].Create(w, "40", {8 + 56, 192 + 66, 30, 13});
  labels_[3].Create(w, "60", {8 + 56, 192 + 96, 30, 13});

  GroupBox2.Create(w, "Spacing", {112, 192, 96, 120});
  SpacingTrackBar.Create(w, {112 + 16, 192 + 16, 33, 98}, kSpacingId, 0, 12, 2, 0);
  labels_[4].Create(w, "Std.", {112 + 56, 192 + 22, 34, 13});
  labels_[5].Create(w, "Long", {112 + 56, 192 + 96, 34, 13});

  // The radio buttons stop short of the spin edit and the "..." button that sit beside items 1 and 4.
  TextType.Create(w, "Practice Type", {216, 192, 148, 121}, kTextTypeFirstId,
                  {"Koch - chars:", "Letter groups", "Number groups", "Text from file:", "Random QSO"}, 96);
  TextType.SetItemIndex(0);
  seKoch.Create(w, {320, 208, 40, 22}, kKochId, 2, 40, 2);
  TextFileBtn.Create(w, "...", {320, 268, 20, 16}, kTextFileId);

  GroupBox3.Create(w, "Pitch (Hz)", {372, 192, 92, 120});
  // Positions are hundreds of hertz: 4 to 10 stand for 400 to 1000 Hz, and PitchTrackBarChange
  // multiplies by 100.
  PitchTrackBar.Create(w, {372 + 16, 192 + 16, 33, 98}, kPitchId, 4, 10, 1, 10);
  labels_[6].Create(w, "400", {372 + 60, 192 + 22, 30, 13});
  labels_[7].Create(w, "1000", {372 + 60, 192 + 96, 30, 13});

  GroupBox4.Create(w, "Volume", {472, 192, 64, 120});
  // An upright track bar has its lowest position at the top, so 0 is the loudest here and
  // VolTrackBarChange turns the scale round.
  VolTrackBar.Create(w, {472 + 16, 192 + 16, 33, 98}, kVolumeId, 0, 8, 1, 0);

  StatusBar.Create(w, {0, kClientHeight - 19, kClientWidth, 19}, kStatusId);
  StatusBar.SetText(kProductLine);

  hints_.Create(w);
  hints_.Add(cbMakeWav.Handle(), "Record code as a WAV file?");
  // The Koch field consists of two windows, the edit and its arrows, and each needs the hint for
  // itself.
  hints_.Add(seKoch.Handle(), "Characters to practise");
  hints_.Add(seKoch.UpDown(), "Characters to practise");
  hints_.Add(TextFileBtn.Handle(), "Choose text file to send");
  // The track bars are only registered here, with empty hints; their change handlers fill in the
  // current value.
  for (const win::TrackBar* bar : {&SpeedTrackBar, &SpacingTrackBar, &PitchTrackBar, &VolTrackBar})
    hints_.Add(bar->Handle(), "");
}

void TMorseMain::ApplyFonts() {
  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = sizeof ncm;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
    messageFont_.Reset(CreateFontIndirectA(&ncm.lfMessageFont));
  }
  // If the system's font could not be had, the controls keep their default one and only the text
  // window's font is set.
  if (messageFont_) {
    const auto font = static_cast<HFONT>(messageFont_.Get());
    // No redraw is asked for, because Create shows the window only after FormCreate.
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const win::Control* c :
         {static_cast<const win::Control*>(&StartBtn), static_cast<const win::Control*>(&PauseBtn),
          static_cast<const win::Control*>(&TextFileBtn), static_cast<const win::Control*>(&cbDispEnd),
          static_cast<const win::Control*>(&cbMakeWav), static_cast<const win::Control*>(&GroupBox1),
          static_cast<const win::Control*>(&GroupBox2), static_cast<const win::Control*>(&GroupBox3),
          static_cast<const win::Control*>(&GroupBox4), static_cast<const win::Control*>(&seKoch),
          static_cast<const win::Control*>(&StatusBar)})
      c->SetFont(font);
    for (const win::Label& l : labels_) l.SetFont(font);
    TextType.SetFont(font);
  }
  // Monospaced so that groups line up; 12 pixels high.
  courierFont_.Reset(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New"));
  TextWin.SetFont(static_cast<HFONT>(courierFont_.Get()));
}

void TMorseMain::OnCommand(int id, int code) {
  switch (id) {
    case kStartId:
      // Enter reaches us as IDOK even while the button is disabled.
      if (StartBtn.Enabled()) StartBtnClick();
      break;
    case kPauseId:
      if (code == BN_CLICKED && PauseBtn.Enabled()) PauseBtnClick();
      break;
    case kTextFileId:
      if (code == BN_CLICKED) TextFileBtnClick();
      break;
    case kKochId:
      // Like a spin edit: out-of-range numbers are put right when the field is left.
      if (code == EN_KILLFOCUS) seKoch.Clamp();
      break;
    case kSettingsMenuId:
      SettingsMenuClick();
      break;
    default:
      // learning_ is null until FormCreate has nearly finished. An id it does not know returns
      // false, which is ignored here, so other controls' notifications end harmlessly.
      if (learning_) learning_->OnCommand(id);
      break;
  }
}

// All the track bars report through the same message, so the handle decides which value has
// changed.
void TMorseMain::OnTrackBar(HWND bar) {
  if (bar == SpeedTrackBar.Handle()) SpeedTrackBarChange();
  else if (bar == SpacingTrackBar.Handle()) SpacingTrackBarChange();
  else if (bar == PitchTrackBar.Handle()) PitchTrackBarChange();
  else if (bar == VolTrackBar.Handle()) VolTrackBarChange();
}

void TMorseMain::FormCreate() {
  ApplyFonts();
  win::LoadWindowPos(kRegKey, "WindowPos", hwnd_, false);

  wave_ = std::make_unique<morse::WaveOutput>(*this, session_.test.TestText, session_.test.ReadPos);
  wave_->Allocate();

  // With nothing stored, the defaults are 25 wpm, spacing 0, pitch 8 * 100 = 800 Hz and volume
  // position 0, which is level 8 - 0 = 8; these match the defaults of SoundSettings.
  SpeedTrackBar.SetPosition(win::ReadRegInteger(kRegKey, "Speed", 25));
  SpacingTrackBar.SetPosition(win::ReadRegInteger(kRegKey, "Spacing", 0));
  TextType.SetItemIndex(win::ReadRegInteger(kRegKey, "Test", 0));
  PitchTrackBar.SetPosition(win::ReadRegInteger(kRegKey, "Pitch", 8));
  VolTrackBar.SetPosition(win::ReadRegInteger(kRegKey, "Volume", 0));
  cbDispEnd.SetChecked(win::ReadRegInteger(kRegKey, "DisplayAtEnd", 0) == 1);
  cbMakeWav.SetChecked(win::ReadRegInteger(kRegKey, "RecordToWav", 0) == 1);
  seKoch.SetValue(win::ReadRegInteger(kRegKey, "KochChars", 2));
  extras_ = mainform::LoadExtraSettings(kRegKey);
  session_.ApplyExtras(extras_);

  // A track bar moved by the program sends its parent no scroll message, so the handlers are
  // called directly to bring the keyer, the hints and the title into line with the loaded
  // positions.
  SpeedTrackBarChange();
  SpacingTrackBarChange();
  PitchTrackBarChange();
  VolTrackBarChange();

  session_.test.TestText.clear();
  session_.test.ReadPos = 0;
  TextFileName.clear();

  session_.recorder.InitRecordingPaths(ProgramFolder());

  // The window is registered here first; LoadSettings, reached through CreateLearning, then adds
  // its shortcut table.
  win::SetDialogWindow(hwnd_);
  CreateLearning();
}

// The learning part gets pointers into this form, not copies, so it reads the controls as they
// stand at each call and must not be used after the form is gone. The window and its menu have to
// exist already, since LoadSettings sets the check marks.
void TMorseMain::CreateLearning() {
  mainform::MainParts parts;
  parts.window = hwnd_;
  parts.session = &session_;
  parts.wave = &wave_;
  parts.koch = &seKoch;
  parts.speed = &SpeedTrackBar;
  parts.type = &TextType;
  parts.setStatus = [this](const std::string& text) { SetStatus(text); };
  learning_ = std::make_unique<mainform::Learning>(std::move(parts));
  learning_->LoadSettings(kRegKey);
}

void TMorseMain::FormCloseQuery() {
  if (wave_) wave_->StopAndWait();
}

void TMorseMain::FormDestroy() {
  win::SaveWindowPos(kRegKey, "WindowPos", hwnd_);
  win::WriteRegInteger(kRegKey, "Speed", SpeedTrackBar.Position());
  win::WriteRegInteger(kRegKey, "Spacing", SpacingTrackBar.Position());
  win::WriteRegInteger(kRegKey, "Test", TextType.ItemIndex());
  win::WriteRegInteger(kRegKey, "Pitch", PitchTrackBar.Position());
  win::WriteRegInteger(kRegKey, "Volume", VolTrackBar.Position());
  win::WriteRegInteger(kRegKey, "DisplayAtEnd", cbDispEnd.Checked() ? 1 : 0);
  win::WriteRegInteger(kRegKey, "RecordToWav", cbMakeWav.Checked() ? 1 : 0);
  win::WriteRegInteger(kRegKey, "KochChars", seKoch.Value());
  mainform::SaveExtraSettings(kRegKey, extras_);
  if (learning_) learning_->SaveSettings(kRegKey);
  // The stop is requested before the recording is dropped, because a character rendered while a
  // recording is open is appended to it. The output is freed last.
  if (wave_) wave_->SetStopRequested();
  session_.recorder.DropRecording();
  if (wave_) wave_->Free();
  win::SetDialogWindow(nullptr);
}

// Both parts are kept as members so that either handler can rebuild the whole title; at 25 wpm it
// begins "Dahdit - 25 wpm".
void TMorseMain::UpdateTitle() { SetWindowTextA(hwnd_, ("Dahdit - " + speedHint_ + " " + spacingHint_).c_str()); }

void TMorseMain::SpeedTrackBarChange() {
  const int wpm = SpeedTrackBar.Position();
  session_.keyer.SetWpm(wpm);
  speedHint_ = std::to_string(wpm) + " wpm";
  hints_.SetToolText(SpeedTrackBar.Handle(), speedHint_);
  UpdateTitle();
}

void TMorseMain::SpacingTrackBarChange() {
  session_.keyer.SetSpacing(SpacingTrackBar.Position());
  // The name is taken from the keyer rather than the track bar, so the hint shows the spacing
  // actually in use.
  spacingHint_ = std::string(morse::SpacingName(session_.keyer.Spacing));
  hints_.SetToolText(SpacingTrackBar.Handle(), spacingHint_);
  UpdateTitle();
}

void TMorseMain::PitchTrackBarChange() {
  session_.keyer.SetPitch(PitchTrackBar.Position() * 100);
  // Adding 0.5 before the cast rounds to the nearest whole number: a pitch held as 699.99 is shown
  // as 700 Hz.
  hints_.SetToolText(PitchTrackBar.Handle(), std::to_string(static_cast<long>(session_.keyer.Pitch + 0.5)) + " Hz");
}

void TMorseMain::VolTrackBarChange() {
  // The scale is reversed: position 0 gives level 8, full scale, and position 8 gives level 0,
  // silence.
  session_.keyer.SetVolumeLevel(8 - VolTrackBar.Position());
  hints_.SetToolText(VolTrackBar.Handle(), std::to_string(session_.keyer.VolumeLevel));
}

void TMorseMain::TextFileBtnClick() {
  // Items count from 0, so 3 is "Text from file:"; with another practice type the button does
  // nothing.
  if (TextType.ItemIndex() != 3) return;
  // The dialog takes the buffer's content as the first file name to show, so it has to start out
  // empty.
  char file[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hwnd_;
  ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrTitle = "Select text file for test";
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  // Cancelling leaves the file chosen earlier in place.
  if (GetOpenFileNameA(&ofn)) TextFileName = file;
}

void TMorseMain::StartBtnClick() {
  // The keyer is set from the track bars before the settings are put together, and TestStarted
  // later takes the effective speed from it.
  SpeedTrackBarChange();
  SpacingTrackBarChange();
  practice::PracticeSettings settings =
      session_.PracticeSettingsFor(TextType.ItemIndex(), seKoch.Value(), TextFileName);
  settings.weights = learning_ ? learning_->WeightsFor(settings.type) : nullptr;
  const std::string problem = practice::GeneratePracticeText(session_.test, settings);
  if (!problem.empty()) SetStatus(problem);
  wave_->BeginTest();
  TextWin.Clear();
  // Only an empty text ends the start here, whatever problem was reported. The buttons have not
  // been touched yet, so they stay as they were and the message remains in the status bar.
  if (session_.test.TestText.empty()) return;
  if (learning_) learning_->TestStarted(settings);

  SetStatus("Test started");
  PauseBtn.SetText("&Pause");
  PauseBtn.SetEnabled(true);
  // While Start is disabled, OnCommand also ignores Enter, so a running test cannot be started
  // over.
  StartBtn.SetEnabled(false);

  inLeadIn_ = true;
  // Messages are still handled during this second, so the window may be closed or Pause pressed.
  // inLeadIn_ makes WndProc put the close off and PauseBtnClick do nothing.
  win::Delay(1000);
  inLeadIn_ = false;
  if (closePending_) {
    // The window was closed during the lead-in: nothing has been opened, so closing is safe now.
    StartBtn.SetEnabled(true);
    PauseBtn.SetEnabled(false);
    // Posted rather than sent, so that this handler has returned before the window is destroyed.
    // inLeadIn_ is false by now, so the request goes through this time.
    PostMessageA(hwnd_, WM_CLOSE, 0, 0);
    return;
  }
  // The recording and the band must be ready before the device opens, because each character
  // rendered for it gets the band conditions and is appended to the recording.
  if (cbMakeWav.Checked()) session_.recorder.StartRecording(session_.test.BaseName);
  session_.StartBand();
  wave_->OpenOutputDevice(hwnd_);
}

void TMorseMain::PauseBtnClick() {
  // During the lead-in there is nothing to pause yet.
  if (inLeadIn_) return;
  // The caption is not changed here; Resuming, DeviceClosed or OpenFailed sets it once the outcome
  // is known.
  wave_->PauseResume(hwnd_);
}

std::span<const int16_t> TMorseMain::RenderCharacter(unsigned char c) { return session_.RenderCharacter(c); }

// The form works on extras_ itself, the same values that FormDestroy saves; the session gets them
// only when the form returns true.
void TMorseMain::SettingsMenuClick() {
  // Keying changes are heard from the next character; band conditions start with the next test.
  if (mainform::ShowSettingsForm(hwnd_, extras_)) session_.ApplyExtras(extras_);
}

void TMorseMain::SetStatus(const std::string& text) {
  StatusBar.SetText(text);
  win::Trace("status " + text);
}

void TMorseMain::Resuming() {
  SetStatus("Test resumed");
  PauseBtn.SetText("&Pause");
  // DeviceClosed enabled Start at the pause, so it has to be disabled again while the test runs
  // on.
  StartBtn.SetEnabled(false);
}

void TMorseMain::OpenFailed(unsigned code, bool resuming) {
  // Back to a state the user can act on: Start always; Resume only if there is a test to resume.
  // A recording opened for this start holds nothing worth a text file or an MP3.
  session_.recorder.DropRecording();
  StartBtn.SetEnabled(true);
  if (resuming) {
    PauseBtn.SetText("&Resume");
    PauseBtn.SetEnabled(true);
    SetStatus("Test paused: sound device not available (" + morse::MultimediaErrorText(code) + ")");
  } else {
    PauseBtn.SetText("&Pause");
    PauseBtn.SetEnabled(false);
    SetStatus("Test not started: sound device not available (" + morse::MultimediaErrorText(code) + ")");
  }
}

// After a pause the button stays enabled as Resume. Start is enabled in both cases, so a paused
// test can be given up for a new one.
void TMorseMain::DeviceClosed(bool finished) {
  if (finished) {
    SetStatus("Test finished");
    PauseBtn.SetEnabled(false);
  } else {
    SetStatus("Test paused");
    PauseBtn.SetText("&Resume");
  }
  StartBtn.SetEnabled(true);
  // A pause ends the recording just as the end of the test does.
  FinishRecording();
}

void TMorseMain::FinishRecording() {
  std::string shown;
  // The text is taken from the window, line by line, so what goes with the recording is what was
  // displayed.
  for (const std::string& line : TextWin.Lines()) shown += line + "\r\n";
  const wave::Recorder& recorder = session_.recorder;
  // EndRecording stands first in the condition, so the recording is ended whether or not there is
  // an encoder; the encoder's path matters only if that succeeded.
  if (!session_.recorder.EndRecording(shown) || recorder.EncoderPath.empty()) return;
  // Fixed before the wait: a test started meanwhile names its own files.
  const std::string params = wave::EncoderParameters(recorder.WavFolder, recorder.BaseName);
  win::Trace("encoder " + params);
  wave::StartEncoder(recorder.EncoderPath, params);
}

// The form lives on this stack frame for as long as the message loop runs; WM_DESTROY posts the
// quit message that ends the loop. The result is 1 when the window could not be created.
int RunMainWindow(HINSTANCE instance, int show) {
  TMorseMain form;
  if (!form.Create(instance, show)) return 1;
  return win::RunMessageLoop();
}
