/*
 * Lets the user edit the extra keying, band and text settings in a modal window, and keeps them in
 * the registry as integers. ShowSettingsForm gives the window a copy: Show fills the controls from
 * it, Run handles messages until a button or the close box ends it, and Take writes the controls
 * back on OK. The caller's settings are replaced only after that, so Cancel leaves them as they
 * were. LoadExtraSettings and SaveExtraSettings share value names and units, and loading applies
 * the same limits as the window's number fields.
 */
#include "SettingsForm.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "SettingsIds.h"
#include "ControlIds.h"
#include "win/Controls.h"
#include "win/BoundWindowProc.h"
#include "win/Delay.h"
#include "win/Registry.h"

namespace mainform {
namespace {

constexpr const char* kClassName = "TSettingsForm";
constexpr int kClientWidth = 424;
// Must hold the lowest controls: the buttons end at 338 + 25 = 363.
constexpr int kClientHeight = 372;

// A stored number outside the range moves to its nearer end: a QsbDepth of 250 loads as 100.
int ReadClamped(const std::string& key, const char* name, int def, int lo, int hi) {
  return std::clamp(win::ReadRegInteger(key, name, def), lo, hi);
}
// Just 1 means on. An absent value reads as the default 0, and any other number also counts as
// off.
bool ReadFlag(const std::string& key, const char* name) { return win::ReadRegInteger(key, name, 0) == 1; }

// Rounded rather than cut off, because a rate that went through hertz may come back as 11.999...
// and has to show as 12 again.
int FadesPerMinute(double hz) { return static_cast<int>(std::lround(hz * 60.0)); }

// Serves one showing: done_ and accepted_ are never reset, so a second Run on the same object
// would end at once.
class SettingsForm {
 public:
  explicit SettingsForm(engine::ExtraSettings& settings) : settings_(settings) {}

  // Returns true only for OK. A window that could not be created gives false, just like Cancel.
  bool Run(HWND owner) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // No method here assigns hwnd_. The template is given the member and receives the object
    // through the last argument of CreateWindowExA, and CreateControls depends on hwnd_ being set
    // by then.
    wc.lpfnWndProc = win::BoundWindowProc<SettingsForm, &SettingsForm::hwnd_, &SettingsForm::WndProc>;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    // The class stays registered after the first showing, so finding it there is the normal case
    // later on.
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT r{0, 0, kClientWidth, kClientHeight};
    // Turns the client size into the outer size. The left and top edges move below zero, which is
    // why the differences are passed on as width and height.
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    if (!CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClassName, kSettingsTitle, style,
                         ownerRect.left + 40, ownerRect.top + 40, r.right - r.left, r.bottom - r.top, owner, nullptr,
                         instance, this))
      return false;
    // The font is borrowed from the main window's Start button and stays that window's property.
    // The window is still hidden here, so the user does not see the controls being filled.
    CreateControls(reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(owner, kStartId), WM_GETFONT, 0, 0)));
    Show();

    // Modal: the owner takes no input, but its messages (the sound device's included) still run.
    EnableWindow(owner, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    // Makes this the window for dialog keys such as Tab and Enter while it is open; the owner gets
    // the role back afterwards.
    win::SetDialogWindow(hwnd_);
    win::ProcessMessagesUntil([this] { return done_; });
    win::SetDialogWindow(owner);
    // The owner is enabled before this window is destroyed. In the other order Windows would find
    // the owner disabled and could activate another program's window instead.
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
    DestroyWindow(hwnd_);
    // OK has already copied the controls into settings_, so nothing is lost with the window.
    return accepted_;
  }

 private:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case WM_COMMAND:
        OnCommand(LOWORD(wp), HIWORD(wp));
        return 0;
      // The dialog keyboard handling asks this way which button Enter presses; the answer is OK.
      case DM_GETDEFID:
        return MAKELRESULT(kSettingsOkId, DC_HASDEFID);
      // Text background and brush get the same colour, so labels and boxes blend into the window.
      case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      case WM_CLOSE:
        // Not passed to DefWindowProc, which would destroy the window while Run is still waiting
        // on done_.
        done_ = true;  // as Cancel
        return 0;
      default:
        return DefWindowProcA(hwnd_, msg, wp, lp);
    }
  }

  void OnCommand(int id, int code) {
    // Tested before the ids, so that a field losing the focus is put within its limits and is
    // never mistaken for a button.
    if (code == EN_KILLFOCUS) {
      for (win::SpinEdit* spin : Spins())
        if (spin->Id() == id) spin->Clamp();
      return;
    }
    if (id == kSettingsOkId) {
      // The one place where the edited copy changes; Cancel sets done_ alone.
      Take();
      accepted_ = true;
      done_ = true;
    } else if (id == kSettingsCancelId) {
      done_ = true;
    }
  }

  // The single list used for clamping and for fonts. A new number field has to be added here, or
  // it would keep the system font and could hand Take a value outside its limits.
  std::array<win::SpinEdit*, 6> Spins() { return {&effectiveWpm_, &wordSpace_, &riseTime_, &snr_, &qsbDepth_, &qsbRate_}; }

  // The order of creation is also the order in which Tab visits the controls. The limits given to
  // the number fields match those in LoadExtraSettings, so change both together.
  void CreateControls(HFONT font) {
    const HWND w = hwnd_;
    timingBox_.Create(w, "Timing", {8, 6, 408, 92});
    standard_.Create(w, "Standard timing: 7-unit word gaps, exact dot lengths", {20, 24, 380, 20}, kStandardTimingId);
    farnsworth_.Create(w, "Farnsworth spacing, effective speed (wpm):", {20, 46, 290, 20}, kFarnsworthId);
    effectiveWpm_.Create(w, {320, 46, 56, 22}, kEffectiveWpmId, morse::kMinEffectiveWpm, morse::kMaxWpm, 15);
    labels_[0].Create(w, "Extra word space (dot lengths):", {38, 72, 272, 16});
    wordSpace_.Create(w, {320, 70, 56, 22}, kWordSpaceId, 0, morse::kMaxWordSpace, 0);

    keyingBox_.Create(w, "Keying", {8, 102, 408, 46});
    cosine_.Create(w, "Raised-cosine keying, rise time (ms):", {20, 120, 290, 20}, kCosineId);
    riseTime_.Create(w, {320, 119, 56, 22}, kRiseTimeId, morse::kMinRiseMs, morse::kMaxRiseMs, morse::kDefaultRiseMs);

    bandBox_.Create(w, "Band conditions", {8, 152, 408, 120});
    noise_.Create(w, "Noise, signal-to-noise ratio in 500 Hz (dB):", {20, 170, 290, 20}, kNoiseId);
    snr_.Create(w, {320, 169, 56, 22}, kSnrId, morse::kMinSnrDb, morse::kMaxSnrDb, 10);
    qsb_.Create(w, "Fading (QSB), depth (%):", {20, 194, 290, 20}, kQsbId);
    qsbDepth_.Create(w, {320, 193, 56, 22}, kQsbDepthId, 0, 100, 50);
    labels_[1].Create(w, "Fades per minute:", {38, 220, 272, 16});
    qsbRate_.Create(w, {320, 217, 56, 22}, kQsbRateId, 1, FadesPerMinute(morse::kMaxQsbRateHz), 12);
    qrm_.Create(w, "A second station (QRM)", {20, 244, 180, 20}, kQrmId);
    chirp_.Create(w, "Chirp", {220, 244, 160, 20}, kChirpId);

    // The position in this list is stored as groupMaterial, so reordering it would change the
    // meaning of saved settings.
    material_.Create(w, "Letter groups send", {8, 276, 160, 84}, kMaterialFirstId,
                     {"Random letters", "Callsigns", "Common words"}, 140);
    prosigns_.Create(w, "<AR> <SK> <BT> <KN> in text files", {180, 286, 236, 20}, kProsignsId);
    // Each hex escape is followed by a space; a hex digit directly after it would be read as part
    // of the escape.
    accents_.Create(w, "Accented letters (\xC4 \xD6 \xDC \xC9 \xD1 ...)", {180, 308, 236, 20}, kAccentsId);
    ok_.Create(w, "OK", {256, 338, 76, 25}, kSettingsOkId, true);
    cancel_.Create(w, "Cancel", {340, 338, 76, 25}, kSettingsCancelId);

    // Without a font from the owner the controls keep the one they were created with.
    if (font) {
      for (const win::Control* c : std::initializer_list<const win::Control*>{
               &timingBox_, &keyingBox_, &bandBox_, &standard_, &farnsworth_, &cosine_, &noise_, &qsb_, &qrm_,
               &chirp_, &prosigns_, &accents_, &ok_, &cancel_, &labels_[0], &labels_[1]})
        c->SetFont(font);
      for (win::SpinEdit* spin : Spins()) spin->SetFont(font);
      material_.SetFont(font);
    }
  }

  // The counterpart of Take: a setting added to one needs its line in the other, or it would be
  // shown wrongly or lost on OK.
  void Show() {
    const morse::KeyingOptions& k = settings_.keying;
    const morse::BandSettings& b = settings_.band;
    standard_.SetChecked(k.standardTiming);
    farnsworth_.SetChecked(k.farnsworth);
    effectiveWpm_.SetValue(k.effectiveWpm);
    wordSpace_.SetValue(k.wordSpace);
    // Two envelopes share one check box: ticked stands for kCosine, clear for kTrainer.
    cosine_.SetChecked(k.envelope == morse::Envelope::kCosine);
    riseTime_.SetValue(k.riseMs);
    noise_.SetChecked(b.noise);
    snr_.SetValue(b.snrDb);
    qsb_.SetChecked(b.qsb);
    qsbDepth_.SetValue(b.qsbDepth);
    qsbRate_.SetValue(FadesPerMinute(b.qsbRateHz));
    qrm_.SetChecked(b.qrm);
    chirp_.SetChecked(k.chirp);
    material_.SetItemIndex(settings_.groupMaterial);
    prosigns_.SetChecked(settings_.prosigns);
    accents_.SetChecked(k.accents);
  }

  void Take() {
    // Enter can press OK while a field still has the focus, so its number has not yet been clamped
    // by EN_KILLFOCUS.
    for (win::SpinEdit* spin : Spins()) spin->Clamp();
    morse::KeyingOptions& k = settings_.keying;
    morse::BandSettings& b = settings_.band;
    k.standardTiming = standard_.Checked();
    k.farnsworth = farnsworth_.Checked();
    // Numbers are taken even when their check box is clear, so a speed or depth is still there
    // when the option is turned on again.
    k.effectiveWpm = effectiveWpm_.Value();
    k.wordSpace = wordSpace_.Value();
    k.envelope = cosine_.Checked() ? morse::Envelope::kCosine : morse::Envelope::kTrainer;
    k.riseMs = riseTime_.Value();
    b.noise = noise_.Checked();
    b.snrDb = snr_.Value();
    b.qsb = qsb_.Checked();
    b.qsbDepth = qsbDepth_.Value();
    // The window counts fades per minute and the setting is in hertz: 12 becomes 0.2. Dividing by
    // an integer 60 would give 0 for every rate below 60.
    b.qsbRateHz = qsbRate_.Value() / 60.0;
    b.qrm = qrm_.Checked();
    k.chirp = chirp_.Checked();
    // A group with nothing chosen may report a negative index, which becomes the first entry.
    settings_.groupMaterial = std::max(0, material_.ItemIndex());
    settings_.prosigns = prosigns_.Checked();
    k.accents = accents_.Checked();
  }

  // Refers to the caller's object, which has to outlive the form.
  engine::ExtraSettings& settings_;
  HWND hwnd_ = nullptr;
  // done_ ends the message loop however the window was closed; accepted_ tells OK from the rest.
  bool done_ = false;
  bool accepted_ = false;
  win::GroupBox timingBox_, keyingBox_, bandBox_;
  win::CheckBox standard_, farnsworth_, cosine_, noise_, qsb_, qrm_, chirp_, prosigns_, accents_;
  win::SpinEdit effectiveWpm_, wordSpace_, riseTime_, snr_, qsbDepth_, qsbRate_;
  win::Label labels_[2];
  win::RadioGroup material_;
  win::Button ok_, cancel_;
};

}  // namespace

// Changes the settings in memory only; writing them to the registry is a separate call to
// SaveExtraSettings.
bool ShowSettingsForm(HWND owner, engine::ExtraSettings& settings) {
  engine::ExtraSettings edited = settings;
  SettingsForm form(edited);
  if (!form.Run(owner)) return false;
  settings = edited;
  return true;
}

// Goes through the clamping readers for every value, so a damaged or hand-edited entry cannot put
// a number outside what the window allows. The defaults are also the numbers its fields are
// created with.
engine::ExtraSettings LoadExtraSettings(const std::string& key) {
  engine::ExtraSettings s;
  morse::KeyingOptions& k = s.keying;
  morse::BandSettings& b = s.band;
  k.standardTiming = ReadFlag(key, "StandardTiming");
  k.farnsworth = ReadFlag(key, "Farnsworth");
  k.effectiveWpm = ReadClamped(key, "EffectiveSpeed", 15, morse::kMinEffectiveWpm, morse::kMaxWpm);
  k.wordSpace = ReadClamped(key, "WordSpace", 0, 0, morse::kMaxWordSpace);
  k.envelope = ReadFlag(key, "CosineEnvelope") ? morse::Envelope::kCosine : morse::Envelope::kTrainer;
  k.riseMs = ReadClamped(key, "RiseTime", morse::kDefaultRiseMs, morse::kMinRiseMs, morse::kMaxRiseMs);
  k.chirp = ReadFlag(key, "Chirp");
  k.accents = ReadFlag(key, "Accents");
  b.noise = ReadFlag(key, "Noise");
  b.snrDb = ReadClamped(key, "NoiseSnr", 10, morse::kMinSnrDb, morse::kMaxSnrDb);
  b.qsb = ReadFlag(key, "Qsb");
  b.qsbDepth = ReadClamped(key, "QsbDepth", 50, 0, 100);
  // In fades per minute, as the window shows the rate.
  b.qsbRateHz = ReadClamped(key, "QsbRate", 12, 1, FadesPerMinute(morse::kMaxQsbRateHz)) / 60.0;
  b.qrm = ReadFlag(key, "Qrm");
  // The upper limit 2 is the last of the three entries in the window's list; a fourth entry would
  // need it raised.
  s.groupMaterial = ReadClamped(key, "GroupMaterial", engine::kLetterGroups, 0, 2);
  s.prosigns = ReadFlag(key, "Prosigns");
  return s;
}

void SaveExtraSettings(const std::string& key, const engine::ExtraSettings& s) {
  const morse::KeyingOptions& k = s.keying;
  const morse::BandSettings& b = s.band;
  // The names must match those in LoadExtraSettings. Flags and the envelope comparison convert to
  // 0 or 1, which is what ReadFlag expects, and the fading rate goes back to whole fades per
  // minute, so 0.2 Hz is stored as 12.
  const std::pair<const char*, int> values[] = {
      {"StandardTiming", k.standardTiming},
      {"Farnsworth", k.farnsworth},
      {"EffectiveSpeed", k.effectiveWpm},
      {"WordSpace", k.wordSpace},
      {"CosineEnvelope", k.envelope == morse::Envelope::kCosine},
      {"RiseTime", k.riseMs},
      {"Chirp", k.chirp},
      {"Accents", k.accents},
      {"Noise", b.noise},
      {"NoiseSnr", b.snrDb},
      {"Qsb", b.qsb},
      {"QsbDepth", b.qsbDepth},
      {"QsbRate", FadesPerMinute(b.qsbRateHz)},
      {"Qrm", b.qrm},
      {"GroupMaterial", s.groupMaterial},
      {"Prosigns", s.prosigns},
  };
  for (const auto& [name, value] : values) win::WriteRegInteger(key, name, value);
}

}  // namespace mainform
