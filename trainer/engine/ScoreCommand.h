#pragma once
// Batch mode's copy check: dahdit.exe --score SENT.txt TYPED.txt prints the alignment the copy check
// window shows and, as its last line, "R of N characters right (P%)". Windows-free; the caller
// prints. Exit status 0, or 2 with one line for standard error on bad input.

#include <string>
#include <vector>

namespace batch {

// Either file larger than this is refused unread.
inline constexpr long long kMaxScoreFileBytes = 16ll << 20;

struct ScoreResult {
  int exitStatus = 0;
  std::string output;  // lines ended by LF, when exitStatus == 0
  std::string error;   // one line, when exitStatus != 0
};

// args are the words after the program's name, "--score" first.
ScoreResult RunScoreCommand(const std::vector<std::string>& args);

}  // namespace batch
