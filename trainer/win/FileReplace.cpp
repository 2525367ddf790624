/*
 * Swaps a file for another through a single Windows move call, reporting failure as false.
 */
#include "FileReplace.h"

#include <windows.h>

namespace win {

bool ReplaceFileWith(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace win
