#pragma once
// An event log for tests that drive the program from outside: when the environment variable
// DAHDIT_TRACE names a file, each status line and each sound-device event is appended to it, one per
// line. Unset (normal use) it costs one getenv at start-up.
#include <string>

namespace win {

bool TraceEnabled();
void Trace(const std::string& line);

// Text for one line of the log: control characters and backslashes shown as \xNN.
std::string TraceText(const std::string& text);

}  // namespace win
