/*
 * Turns accuracy figures and character summaries into pixel coordinates. Both layouts first cut
 * the same margins off the area through PlotIn, then map percentages to heights through YFor, so
 * the two charts share one percentage axis. The y coordinate grows downward, so a higher value
 * gets a smaller y. No state is kept between calls; a changed area simply needs another layout.
 */
#include "ChartLayout.h"

#include <algorithm>

namespace progress {
namespace {

// Room for the labels left of and below the plot.
constexpr int kLeftMargin = 40;
constexpr int kRightMargin = 10;
constexpr int kTopMargin = 8;
constexpr int kBottomMargin = 18;

// An area smaller than the margins still gives a plot one pixel wide and high, which keeps the
// later steps from working with negative sizes.
Box PlotIn(Box area) {
  Box plot{area.left + kLeftMargin, area.top + kTopMargin, area.right - kRightMargin, area.bottom - kBottomMargin};
  plot.right = std::max(plot.right, plot.left + 1);
  plot.bottom = std::max(plot.bottom, plot.top + 1);
  return plot;
}

// Rounds to the nearest pixel: in a plot 55 high, 90 % is (4950 + 50) / 100 = 50 pixels above the
// bottom.
int YFor(int percent, const Box& plot) {
  const int p = std::clamp(percent, 0, 100);
  return plot.bottom - (plot.Height() * p + 50) / 100;
}

}  // namespace

AccuracyChart LayAccuracyChart(const std::vector<int>& percents, Box area, std::size_t maxSessions) {
  AccuracyChart chart;
  chart.plot = PlotIn(area);
  chart.targetY = YFor(kAdaptivePercent, chart.plot);
  for (const int p : {0, 50, 100}) chart.yLabels.emplace_back(YFor(p, chart.plot), std::to_string(p) + "%");
  chart.firstSession = percents.size() > maxSessions ? percents.size() - maxSessions : 0;
  const std::size_t shown = percents.size() - chart.firstSession;
  const int width = chart.plot.Width();
  for (std::size_t k = 0; k < shown; ++k) {
    // One session sits in the middle; more spread from edge to edge.
    const int x = shown == 1 ? chart.plot.left + width / 2
                             : chart.plot.left + static_cast<int>(static_cast<std::int64_t>(width) *
                                                                  static_cast<std::int64_t>(k) /
                                                                  static_cast<std::int64_t>(shown - 1));
    chart.points.push_back({x, YFor(percents[chart.firstSession + k], chart.plot)});
  }
  return chart;
}

CharacterChart LayCharacterChart(const std::vector<CharSummary>& chars, Box area) {
  CharacterChart chart;
  chart.plot = PlotIn(area);
  std::int64_t slowest = -1;
  for (const CharSummary& s : chars) slowest = std::max(slowest, s.meanResponseMs);
  // 1200 ms gives 1699 / 500 * 500 = 1500, while 1500 stays 1500; the scale is left at 0 when no
  // character was timed.
  if (slowest >= 0) chart.scaleMs = std::max<std::int64_t>(1000, (slowest + 499) / 500 * 500);
  if (chars.empty()) return chart;
  const int slot = std::max(1, chart.plot.Width() / static_cast<int>(chars.size()));
  // Two bars side by side in each slot, with a gap between slots.
  const int bar = std::max(1, (slot - 2) / 2);
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const CharSummary& s = chars[k];
    CharBars b;
    b.c = s.c;
    // A slot of 20 gives bars of 9, set in by 1, so the bars of neighbouring slots lie 2 pixels
    // apart.
    const int left = chart.plot.left + slot * static_cast<int>(k) + (slot - 2 * bar) / 2;
    b.labelX = chart.plot.left + slot * static_cast<int>(k) + slot / 2;
    b.error = {left, s.sent > 0 ? YFor(s.ErrorPercent(), chart.plot) : chart.plot.bottom, left + bar, chart.plot.bottom};
    if (s.meanResponseMs >= 0 && chart.scaleMs > 0) {
      const int height = static_cast<int>(static_cast<std::int64_t>(chart.plot.Height()) * s.meanResponseMs / chart.scaleMs);
      b.response = {left + bar, chart.plot.bottom - height, left + 2 * bar, chart.plot.bottom};
    } else {
      b.response = {left + bar, chart.plot.bottom, left + bar, chart.plot.bottom};
    }
    chart.bars.push_back(b);
  }
  return chart;
}

}  // namespace progress
