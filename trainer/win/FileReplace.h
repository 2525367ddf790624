#pragma once
// Puts a finished file in place of another in one step, so a reader sees the old file or the new
// one, never a mixture: the C library's rename will not replace an existing file on Windows.
#include <string>

namespace win {

// Renames `from` to `to`, replacing `to`, written through to the disk before it returns.
bool ReplaceFileWith(const std::string& from, const std::string& to);

}  // namespace win
