#pragma once
// The script checker: what talpack --check reports, and what packing refuses. It reads the source as
// the runtime will store it and reports, without running anything, the mistakes that would otherwise
// be found only when the line runs: unknown command words, subcommands, option and style words and
// function names, jumps to labels that do not exist, labels defined twice, blocks that do not close,
// arguments that are missing or ignored, unterminated quotes and calls. Words are matched as the
// runtime matches them, through the vocabulary export of its own keyword tables. Portable.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace talpack {

struct Finding {
  enum class Severity { kError, kWarning, kNote };
  std::size_t line = 0;  // 1-based source line
  Severity severity = Severity::kError;
  std::string message;
};

// Every finding, in line order. Notes say what could not be checked (a label computed at run time,
// commands an extension library may add); they never count as errors or warnings.
std::vector<Finding> CheckScript(std::string_view source);

// "FILE:LINE: error: message", one line each.
void PrintFindings(std::ostream& out, std::string_view file, const std::vector<Finding>& findings);

// What the findings make of talpack's exit status: 2 with errors, 1 with warnings when `strict`, else 0.
int CheckStatus(const std::vector<Finding>& findings, bool strict);

}  // namespace talpack
