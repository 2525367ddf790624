#pragma once
// talpack's two uses of the checker: --check alone, and the check that packing runs first.

#include <string>
#include <string_view>

namespace talpack {

// talpack --check SCRIPT [--strict]: the findings on standard output; returns the exit status
// (0 clean, 1 warnings with --strict, 2 errors).
int CheckOnly(const std::string& script, std::string_view source, bool strict);

// Before packing: findings on standard error; false when errors refuse the script.
bool CheckBeforePacking(const std::string& script, std::string_view source);

}  // namespace talpack
