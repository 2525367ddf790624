#pragma once
// The script's parameters %1..%9 from the process command line. Windows-free.

#include <array>
#include <string>
#include <string_view>

namespace taluma {

// Skips the first word (the program's name) and returns the next nine words; missing ones are empty.
// Words are separated by characters 1..32; a double quote starts a stretch that may hold blanks and
// is copied without its quotes; an empty pair of quotes between words counts as blank.
std::array<std::string, 9> SplitParams(std::string_view commandLine);

}  // namespace taluma
