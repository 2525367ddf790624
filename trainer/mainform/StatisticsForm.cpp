/*
 * Fills, draws and handles the learner's statistics window. OnCreate builds the controls with the
 * set-aside button disabled; Show then turns a loaded record into cached percentages, character
 * summaries and text, and invalidates the two chart controls. Painting happens later, when
 * WM_DRAWITEM arrives and OnMessage passes the control's device context to PaintAccuracy or
 * PaintCharacters, which lay out their chart from the cached data. Show does nothing while the
 * window is closed, so Open has to come first.
 */
#include "StatisticsForm.h"

#include "LearnIds.h"
#include "progress/ChartLayout.h"

namespace mainform {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 540;
constexpr COLORREF kAccuracyColour = RGB(0, 110, 0);
constexpr COLORREF kTargetColour = RGB(190, 190, 190);
constexpr COLORREF kErrorColour = RGB(200, 40, 40);
constexpr COLORREF kResponseColour = RGB(40, 80, 200);
constexpr COLORREF kAxisColour = RGB(90, 90, 90);

progress::Box BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Sets the alignment on each call because it stays in the device context and callers mix
// right-aligned and centred text.
void Text(HDC dc, int x, int y, const std::string& text, UINT align) {
  SetTextAlign(dc, align);
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void Axes(HDC dc, const progress::Box& plot) {
  win::UniqueGdiObject pen(CreatePen(PS_SOLID, 1, kAxisColour));
  // Declared after the pen and so destroyed before it: GDI will not delete a pen that is still
  // selected. The other painting code keeps the same order.
  win::SelectObjectRestorer keep(dc, pen.Get());
  MoveToEx(dc, plot.left, plot.top, nullptr);
  LineTo(dc, plot.left, plot.bottom);
  LineTo(dc, plot.right, plot.bottom);
}

void FillBox(HDC dc, const progress::Box& box, COLORREF colour) {
  // An empty box, such as a bar of no height, draws nothing and costs no brush.
  if (box.Width() <= 0 || box.Height() <= 0) return;
  win::UniqueGdiObject brush(CreateSolidBrush(colour));
  const RECT r{box.left, box.top, box.right, box.bottom};
  FillRect(dc, &r, static_cast<HBRUSH>(brush.Get()));
}

}  // namespace

// setAside must hold a callable, since the button's handler calls it without a check.
StatisticsForm::StatisticsForm(std::function<std::string()> setAside) : setAside_(std::move(setAside)) {}

// Destroys the window while this class's members and overrides still exist; in the base destructor
// virtual calls would no longer reach them.
StatisticsForm::~StatisticsForm() { Destroy(); }

void StatisticsForm::Open(HWND owner) {
  // A window that is already open is not created again, only brought forward. If creation fails,
  // there is no text control to focus.
  if (!IsOpen() && !Create(owner, "DahditStatistics", kStatisticsTitle, kWidth, kHeight)) return;
  Bring();
  SetFocus(text_.Handle());
}

void StatisticsForm::OnCreate() {
  const HWND w = hwnd_;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  accuracyLabel_.Create(w, "Accuracy per session, oldest at the left (the grey line is 90%):", {8, 6, 624, 16});
  // Drawn by this window; the text is the chart's name for screen readers.
  accuracy_ = CreateWindowExA(0, WC_STATICA, "Accuracy per session chart", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 8, 24,
                              624, 170, w, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatsAccuracyId)), instance,
                              nullptr);
  charactersLabel_.Create(w, "Per character: error rate (red, 0 to 100%):", {8, 200, 624, 16});
  characters_ = CreateWindowExA(0, WC_STATICA, "Error rate and response time per character chart",
                                WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 8, 218, 624, 150, w,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatsCharactersId)), instance, nullptr);
  textLabel_.Create(w, "The &figures:", {8, 374, 624, 16}, true);
  text_.Create(w, {8, 392, 624, 108}, kStatsTextId);
  setAsideButton_.Create(w, "Set the damaged record &aside", {8, 508, 220, 25}, kStatsSetAsideId);
  setAsideButton_.SetEnabled(false);
  closeButton_.Create(w, "Close", {536, 508, 96, 25}, IDCANCEL);
  ApplyMessageFont();
  LOGFONTA lf{};
  // A negative height asks for a character height of 11 pixels, not a cell height. The y - 6
  // offsets in the painting code roughly centre a line of this size.
  lf.lfHeight = -11;
  lstrcpyA(lf.lfFaceName, "Tahoma");
  smallFont_.Reset(CreateFontIndirectA(&lf));
}

void StatisticsForm::Show(const progress::RecordStore::Loaded& loaded) {
  if (!IsOpen()) return;
  const std::vector<progress::SessionRow>& rows = loaded.record.rows;
  percents_ = progress::SessionPercents(rows);
  chars_ = progress::SummariseCharacters(rows, progress::kRecentSessions);
  std::string text;
  if (!loaded.message.empty()) text += loaded.message + "\r\n\r\n";
  text += progress::StatisticsText(rows, "\r\n");
  text_.SetText(text);
  const bool damaged = loaded.state == progress::RecordStore::State::kDamaged ||
                       loaded.state == progress::RecordStore::State::kUnreadable;
  // Set on every call, so showing a sound record after a damaged one disables the button again.
  setAsideButton_.SetEnabled(damaged);
  // The response scale goes with the chart's caption, where it does not cover a bar.
  const std::int64_t scale = progress::LayCharacterChart(chars_, {0, 0, 624, 150}).scaleMs;
  // The scale is laid out for 624 by 150, the size OnCreate gives the chart; keep the two in step
  // or the caption may not match the bars. A scale of 1200 adds "and mean response time (blue, 0
  // to 1200 ms):", while 0 leaves just the colon.
  charactersLabel_.SetText("Per character: error rate (red, 0 to 100%)" +
                           (scale > 0 ? " and mean response time (blue, 0 to " + std::to_string(scale) + " ms):"
                                      : std::string(":")));
  InvalidateRect(accuracy_, nullptr, TRUE);
  InvalidateRect(characters_, nullptr, TRUE);
}

LRESULT StatisticsForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_WINDOW));
      SetBkMode(item->hDC, TRANSPARENT);
      // Falls back to a stock font if CreateFontIndirectA failed.
      win::SelectObjectRestorer font(item->hDC, smallFont_ ? smallFont_.Get() : GetStockObject(DEFAULT_GUI_FONT));
      // OnCreate makes just two owner-drawn controls, so any other id is the character chart.
      if (item->CtlID == kStatsAccuracyId) PaintAccuracy(item->hDC, item->rcItem);
      else PaintCharacters(item->hDC, item->rcItem);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kStatsSetAsideId && HIWORD(wp) == BN_CLICKED) {
        // Nothing in this handler refreshes the window; the figures and the button's state change
        // through Show.
        const std::string said = setAside_();
        MessageBoxA(hwnd_, said.c_str(), kStatisticsTitle, MB_OK | MB_ICONINFORMATION);
        return 0;
      }
      if (LOWORD(wp) == IDCANCEL) {
        DestroyWindow(hwnd_);
        return 0;
      }
      break;
    default:
      break;
  }
  return Form::OnMessage(msg, wp, lp);
}

void StatisticsForm::PaintAccuracy(HDC dc, const RECT& area) const {
  const progress::AccuracyChart chart = progress::LayAccuracyChart(percents_, BoxOf(area));
  Axes(dc, chart.plot);
  SetTextColor(dc, kAxisColour);
  for (const auto& [y, label] : chart.yLabels) Text(dc, chart.plot.left - 4, y - 6, label, TA_RIGHT | TA_TOP);
  {
    // PS_DOT needs a pen width of 1; a wider pen would draw a solid line. The inner block puts the
    // old pen back before the curve's pen is selected.
    win::UniqueGdiObject pen(CreatePen(PS_DOT, 1, kTargetColour));
    win::SelectObjectRestorer keep(dc, pen.Get());
    MoveToEx(dc, chart.plot.left + 1, chart.targetY, nullptr);
    LineTo(dc, chart.plot.right, chart.targetY);
  }
  // Axes, labels and target line are already drawn, so an empty record still shows the frame. The
  // return also protects the front() call below.
  if (chart.points.empty()) {
    Text(dc, (chart.plot.left + chart.plot.right) / 2, (chart.plot.top + chart.plot.bottom) / 2 - 6,
         "No session has been checked yet.", TA_CENTER | TA_TOP);
    return;
  }
  win::UniqueGdiObject pen(CreatePen(PS_SOLID, 2, kAccuracyColour));
  win::UniqueGdiObject brush(CreateSolidBrush(kAccuracyColour));
  win::SelectObjectRestorer keepPen(dc, pen.Get());
  win::SelectObjectRestorer keepBrush(dc, brush.Get());
  // Starts at the first point, so the loop's first LineTo has no length; a single session shows up
  // through its dot.
  MoveToEx(dc, chart.points.front().x, chart.points.front().y, nullptr);
  for (const progress::Dot& p : chart.points) LineTo(dc, p.x, p.y);
  // Dots while there is room for them.
  if (chart.points.size() <= 60)
    for (const progress::Dot& p : chart.points) Ellipse(dc, p.x - 3, p.y - 3, p.x + 4, p.y + 4);
  // firstSession counts from 0 and the caption from 1: with firstSession 40 and 60 points it reads
  // "sessions 41 to 100".
  const std::string span = "sessions " + std::to_string(chart.firstSession + 1) + " to " +
                           std::to_string(chart.firstSession + chart.points.size());
  Text(dc, chart.plot.right, chart.plot.bottom + 3, span, TA_RIGHT | TA_TOP);
}

void StatisticsForm::PaintCharacters(HDC dc, const RECT& area) const {
  const progress::CharacterChart chart = progress::LayCharacterChart(chars_, BoxOf(area));
  Axes(dc, chart.plot);
  SetTextColor(dc, kAxisColour);
  Text(dc, chart.plot.left - 4, chart.plot.top - 6, "100%", TA_RIGHT | TA_TOP);
  Text(dc, chart.plot.left - 4, chart.plot.bottom - 6, "0", TA_RIGHT | TA_TOP);
  if (chart.bars.empty()) {
    Text(dc, (chart.plot.left + chart.plot.right) / 2, (chart.plot.top + chart.plot.bottom) / 2 - 6,
         "No character has been sent yet.", TA_CENTER | TA_TOP);
    return;
  }
  // The character labels use the system's window text colour, unlike the grey axis labels above.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (const progress::CharBars& bar : chart.bars) {
    // A character without errors has no height to fill here, but still gets its label below the
    // axis.
    FillBox(dc, bar.error, kErrorColour);
    FillBox(dc, bar.response, kResponseColour);
    Text(dc, bar.labelX, chart.plot.bottom + 3, std::string(1, bar.c), TA_CENTER | TA_TOP);
  }
}

}  // namespace mainform
