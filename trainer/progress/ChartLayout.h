#pragma once
// Where the statistics window's two charts put their marks, as plain geometry a test can check; the
// window only paints these shapes. Windows-free.

#include <cstdint>
#include <string>
#include <vector>

#include "Learning.h"

namespace progress {

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct Dot {
  int x = 0, y = 0;
};

// The accuracy chart: one point per session, oldest at the left, 0 % at the bottom of the plot and
// 100 % at its top; at most `maxSessions`, the newest kept.
struct AccuracyChart {
  Box plot;                 // inside the axes
  std::vector<Dot> points;  // in session order
  int targetY = 0;          // the 90 % line
  std::vector<std::pair<int, std::string>> yLabels;  // y and text: 0 %, 50 %, 100 %
  std::size_t firstSession = 0;  // index of the first session shown
};
AccuracyChart LayAccuracyChart(const std::vector<int>& percents, Box area, std::size_t maxSessions = 100);

// The character chart: per character a bar of its error rate (0..100 % of the plot's height) and,
// beside it, a bar of its mean response on a scale from 0 to scaleMs: the slowest response rounded
// up to a whole half second, and at least one second, so that quick answers look quick.
struct CharBars {
  char c = '\0';
  Box error;     // empty (zero height) at 0 %
  Box response;  // zero width when the character was never timed
  int labelX = 0;  // centre of the character's slot
};
struct CharacterChart {
  Box plot;
  std::vector<CharBars> bars;
  std::int64_t scaleMs = 0;  // the response time at the top of the plot; 0 when none was timed
};
CharacterChart LayCharacterChart(const std::vector<CharSummary>& chars, Box area);

}  // namespace progress
