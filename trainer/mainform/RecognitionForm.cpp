/*
 * Runs a drill in which a short item is sounded, the learner types it into a pad, and the answer
 * is scored, timed and followed by the next item. One state variable guides it: NextItem enters
 * kPlaying, DeviceClosed moves on to kWaiting, Answer to kShowing, and a timer or Space leads back
 * to NextItem. Keys, timer and device events all act according to that state, so one that comes at
 * the wrong moment has no effect. The item reaches the wave output through testText_ and readPos_,
 * and the output asks for its samples through RenderCharacter. Results gather in row_, which Stop
 * hands to the record hook.
 */
#include "RecognitionForm.h"

#include <algorithm>
#include <cstdio>

#include "LearnIds.h"
#include "score/CopyCheck.h"
#include "win/Trace.h"

namespace mainform {
namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 250;
constexpr UINT_PTR kNextTimer = 1;
constexpr UINT kShowMs = 900;  // how long the verdict stays before the next item
constexpr const char* kPadClass = "DahditAnswerPad";

// Changes ASCII letters only and leaves digits and punctuation alone, whatever the locale.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Two decimals are shown: 1234 ms becomes "1.23 s".
std::string Seconds(std::int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(ms) / 1000.0);
  return text;
}

// BeginPaint's device context, ended with EndPaint.
class PaintDC {
 public:
  // BeginPaint fills ps_ while dc_ is initialised, so ps_ must stay declared before dc_; the other
  // way round, its own initialiser would wipe what EndPaint needs.
  explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  ~PaintDC() { EndPaint(hwnd_, &ps_); }
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

}  // namespace

RecognitionForm::RecognitionForm(Hooks hooks) : hooks_(std::move(hooks)) {}

// Destroys the window here because a base destructor could no longer reach this class's OnDestroy
// through a virtual call.
RecognitionForm::~RecognitionForm() { Destroy(); }

// The lower bound matters beyond the display: Answer divides by the item's length, so an item
// needs at least one character.
void RecognitionForm::SetGroupLength(int n) { groupLength_ = std::clamp(n, 1, 3); }

// A window that is already open is brought forward with its run untouched. If creation fails,
// nothing is shown.
void RecognitionForm::Open(HWND owner) {
  if (!IsOpen() && !Create(owner, "DahditRecognition", kRecognitionTitle, kWidth, kHeight)) return;
  Bring();
  SetFocus(pad_);
}

void RecognitionForm::OnCreate() {
  const HWND w = hwnd_;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PadProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.lpszClassName = kPadClass;
  RegisterClassExA(&wc);  // fails harmlessly when the class is there from an earlier window

  help_.Create(w, "Press Space or Enter to hear a character, then type it. Esc stops; Esc again closes.",
               {8, 8, 404, 32});
  // The pad takes the answers; its text, which says what happened, is also its name for screen readers.
  pad_ = CreateWindowExA(WS_EX_CLIENTEDGE, kPadClass, "Press Space to start", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 8, 44,
                         404, 100, w, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRecognitionPadId)), instance, nullptr);
  // Set after creation, so PadProc finds a null self in the messages sent while the pad is being
  // created.
  SetWindowLongPtrA(pad_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  lengthLabel_.Create(w, "Characters per &item:", {8, 156, 140, 16}, true);
  length_.Create(w, {150, 152, 44, 22}, kRecognitionLengthId, 1, 3, groupLength_);
  fasterBox_.Create(w, "&Faster as answers get quicker", {206, 154, 206, 17}, kRecognitionFasterId);
  // Restores the choice that ReadControls kept when the window was last closed.
  fasterBox_.SetChecked(faster_);
  status_.Create(w, "", {8, 186, 404, 16}, false, kRecognitionStatusId);
  startButton_.Create(w, "&Start", {8, 216, 96, 25}, kRecognitionStartId);
  closeButton_.Create(w, "Close", {316, 216, 96, 25}, IDCLOSE);
  ApplyMessageFont();
  // The negative height asks for a character height of 28 rather than a cell height. If no font
  // can be made, the pad paints with a stock font.
  padFont_.Reset(CreateFontA(-28, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New"));

  // testText_ and readPos_ are still to be filled at this point. NextItem changes these same
  // members before it opens the device, so they must live as long as wave_ uses them.
  wave_ = std::make_unique<morse::WaveOutput>(*this, testText_, readPos_);
  wave_->Allocate();
}

// The controls are read first, while they still exist, so that length and speed choice outlast the
// window. Stop then records a run that was still going.
void RecognitionForm::OnDestroy() {
  ReadControls();
  // No waiting for the device inside the window's destruction: Free resets and closes it.
  Stop(false);
  if (wave_) wave_->Free();
}

LRESULT RecognitionForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (morse::HandleDeviceMessage(wave_.get(), msg, lp)) return 0;
  switch (msg) {
    case WM_TIMER:
      if (wp == kNextTimer) {
        KillTimer(hwnd_, kNextTimer);
        // KillTimer does not remove a WM_TIMER already in the queue. Without the state check, such
        // a late message could start another item over the one Space had just begun.
        if (state_ == State::kShowing) NextItem();
      }
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:  // Enter where no control takes it
          // During a run this Enter is taken without effect, so it neither stops the run nor skips
          // a verdict.
          if (state_ == State::kIdle) Start();
          return 0;
        case kRecognitionStartId:
          if (HIWORD(wp) == BN_CLICKED) {
            if (state_ == State::kIdle) Start();
            else Stop(true);
          }
          return 0;
        case IDCANCEL:  // Esc
          if (state_ != State::kIdle) Stop(true);
          else DestroyWindow(hwnd_);
          return 0;
        case IDCLOSE:
          DestroyWindow(hwnd_);
          return 0;
        case kRecognitionLengthId:
          // Clamped on leaving the field, so the number is not changed under the user's fingers
          // while typing.
          if (HIWORD(wp) == EN_KILLFOCUS) length_.Clamp();
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return Form::OnMessage(msg, wp, lp);
}

// Serves the pad, whose window text is at once what is painted and what screen readers are told.
// SetPad therefore needs to do no more than set that text.
LRESULT CALLBACK RecognitionForm::PadProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<RecognitionForm*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  try {
    switch (msg) {
      case WM_GETDLGCODE:
        // Letters are answers here, not the dialog's mnemonics; Tab, Enter and Esc stay the dialog's.
        return DLGC_WANTCHARS;
      case WM_CHAR:
        if (self) self->OnKey(static_cast<char>(wp));
        return 0;
      // A plain window class does not take the focus on a click by itself.
      case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case WM_SETTEXT: {
        // The default handler stores the text but does not repaint the pad, hence the
        // invalidation. It runs first so that the painting and the name-change event find the new
        // text.
        const LRESULT r = DefWindowProcA(hwnd, msg, wp, lp);
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
        return r;
      }
      case WM_PAINT: {
        PaintDC paint(hwnd);
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(paint.Get(), &r, GetSysColorBrush(COLOR_WINDOW));
        char text[256] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        SetBkMode(paint.Get(), TRANSPARENT);
        SetTextColor(paint.Get(), GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ font = self && self->padFont_ ? self->padFont_.Get() : GetStockObject(DEFAULT_GUI_FONT);
        // Declared after paint and so destroyed before it, while the device context is still
        // valid.
        win::SelectObjectRestorer keep(paint.Get(), font);
        DrawTextA(paint.Get(), text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (GetFocus() == hwnd) {
          InflateRect(&r, -3, -3);
          DrawFocusRect(paint.Get(), &r);
        }
        return 0;
      }
      default:
        break;
    }
  } catch (...) {
    // Nothing may unwind into the system's dispatcher.
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Gives a key its meaning by state: start when idle, answer when waiting, skip the pause while the
// verdict shows. Keys typed during the sound are dropped and not counted towards the answer.
void RecognitionForm::OnKey(char c) {
  switch (state_) {
    case State::kIdle:
      if (c == ' ' || c == '\r') Start();
      break;
    case State::kWaiting:
      // The casts keep characters above 127 from comparing as negative. Space and Backspace fall
      // outside the range, so a typed character cannot be taken back.
      if (static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 127) {
        typed_ += Upper(c);
        // With "K" typed for a three-character item the pad shows "K__". The subtraction cannot
        // wrap, because Answer leaves kWaiting as soon as the lengths meet.
        SetPad(typed_ + std::string(item_.size() - typed_.size(), '_'));
        if (typed_.size() >= item_.size()) Answer();
      }
      break;
    case State::kShowing:
      if (c == ' ') {
        KillTimer(hwnd_, kNextTimer);
        NextItem();
      }
      break;
    case State::kPlaying:
      break;  // the answer starts when the sound has ended
  }
}

// Called at Start and when the window goes, so ticking the speed box during a run does not affect
// that run.
void RecognitionForm::ReadControls() {
  length_.Clamp();
  SetGroupLength(length_.Value());
  faster_ = fasterBox_.Checked();
}

void RecognitionForm::Start() {
  ReadControls();
  std::string whyNot;
  // On refusal the state stays kIdle and the reason is shown. whyNot stays empty when there is no
  // hook, which clears the status line.
  if (!hooks_.setup || !hooks_.setup(setup_, whyNot)) {
    status_.SetText(whyNot);
    return;
  }
  keyer_ = setup_.keyer;
  // A new pacer for each run, so the climb begins again at the setup's speed.
  pacer_ = std::make_unique<progress::RecognitionPacer>(setup_.wpm);
  keyer_.SetWpm(pacer_->Wpm());
  row_ = progress::SessionRow{};
  answers_ = rightAnswers_ = 0;
  responseTotal_ = 0;
  startButton_.SetText("S&top");
  length_.SetEnabled(false);
  // Start may have come from the button; the answers have to go to the pad.
  SetFocus(pad_);
  UpdateStatus();
  NextItem();
}

// Draws each character independently, so a group may hold the same one twice.
void RecognitionForm::NextItem() {
  item_.clear();
  for (int k = 0; k < groupLength_; ++k) {
    const auto at = practice::RandomPoolIndex(setup_.pool, setup_.weighted ? &setup_.weights : nullptr);
    item_ += setup_.pool[static_cast<std::size_t>(at)];
  }
  // The blank after it is the one the device's reset cuts short, not the item.
  testText_ = item_ + " ";
  readPos_ = 1;
  typed_.clear();
  // Set before the device is opened, so that an OpenFailed arriving during that call does not have
  // its kIdle overwritten.
  state_ = State::kPlaying;
  SetPad("Listen...");
  win::Trace("recognition item " + item_);
  wave_->BeginTest();
  wave_->OpenOutputDevice(hwnd_);
}

void RecognitionForm::OpenFailed(unsigned code, bool) {
  state_ = State::kIdle;
  startButton_.SetText("&Start");
  length_.SetEnabled(true);
  SetPad("No sound device");
  status_.SetText("The sound device is not available (" + morse::MultimediaErrorText(code) + ").");
}

// Starts the response clock when the sound has ended by itself. A closing caused by Stop finds
// kIdle and is ignored.
void RecognitionForm::DeviceClosed(bool finished) {
  if (state_ != State::kPlaying || !finished) return;
  state_ = State::kWaiting;
  soundEnd_ = GetTickCount64();
  SetPad(std::string(item_.size(), '_'));
}

void RecognitionForm::Answer() {
  // Taken before the scoring, so that the work below does not count as the learner's time.
  const auto ms = static_cast<std::int64_t>(GetTickCount64() - soundEnd_);
  const score::CopyCheck check = score::CheckCopy(item_, typed_).check;
  row_.AddCheck(check);
  const auto length = static_cast<std::int64_t>(item_.size());
  // The time is shared equally in whole milliseconds: three characters answered in 2500 ms count
  // 833 each.
  for (const char c : item_) row_.AddResponse(c, ms / length);
  const bool right = check.right == length && typed_.size() == item_.size();
  ++answers_;
  if (right) ++rightAnswers_;
  responseTotal_ += ms;
  // With the box off, the pacer is not told of the answer and the speed stays. A new speed is
  // heard from the next item on, as this one has already sounded.
  if (faster_ && pacer_->Answer(right, ms, static_cast<int>(length))) keyer_.SetWpm(pacer_->Wpm());
  win::Trace("recognition answer " + item_ + " " + typed_ + (right ? " right " : " wrong ") + std::to_string(ms));
  SetPad(right ? item_ + ": right, " + Seconds(ms) : item_ + ": you typed " + typed_);
  UpdateStatus();
  state_ = State::kShowing;
  SetTimer(hwnd_, kNextTimer, kShowMs, nullptr);
}

// May be called when nothing runs, as OnDestroy does; it then resets the controls and returns
// before recording. An item still unanswered is left out, since row_ changes only in Answer.
void RecognitionForm::Stop(bool waitForDevice) {
  if (hwnd_) KillTimer(hwnd_, kNextTimer);
  const State was = state_;
  // Idle before the wait, so that a DeviceClosed delivered meanwhile does not start the response
  // clock.
  state_ = State::kIdle;
  if (was == State::kPlaying && wave_ && waitForDevice) wave_->StopAndWait();
  startButton_.SetText("&Start");
  length_.SetEnabled(true);
  if (was == State::kIdle) return;
  std::string said;
  if (row_.sent > 0 && hooks_.record) {
    // The speed reached by the end of the run, not the one it began with.
    row_.wpm = pacer_ ? pacer_->Wpm() : setup_.wpm;
    row_.effectiveWpm = progress::EffectiveWpm(keyer_);
    row_.kochLevel = setup_.kochLevel;
    said = hooks_.record(row_);
  }
  row_ = progress::SessionRow{};
  SetPad("Stopped: " + std::to_string(rightAnswers_) + " of " + std::to_string(answers_) + " right");
  status_.SetText(said);
}

void RecognitionForm::SetPad(const std::string& text) {
  if (pad_) SetWindowTextA(pad_, text.c_str());
}

void RecognitionForm::UpdateStatus() {
  std::string text = "Speed " + std::to_string(pacer_ ? pacer_->Wpm() : setup_.wpm) + " wpm   Right " +
                     std::to_string(rightAnswers_) + " of " + std::to_string(answers_);
  // A mean per answer, not per character; the test also avoids dividing by zero before the first
  // one.
  if (answers_ > 0) text += "   Mean response " + std::to_string(responseTotal_ / answers_) + " ms";
  status_.SetText(text);
}

// The buffer grows when a slower speed needs more room and is otherwise reused, so the returned
// span holds until the next call. The keyer reports bytes and the samples are 16 bits: 8820 bytes
// make 4410 samples.
std::span<const int16_t> RecognitionForm::RenderCharacter(unsigned char c) {
  const auto most = static_cast<std::size_t>(keyer_.MaxCharacterSamples());
  if (rendered_.size() < most) rendered_.resize(most);
  const std::int32_t bytes = keyer_.RenderCharacter(rendered_.data(), c);
  return {rendered_.data(), static_cast<std::size_t>(bytes / 2)};
}

}  // namespace mainform
