#pragma once
// The common-words practice: a few hundred of the most common English words. Windows-free.

#include <array>
#include <string_view>

namespace practice {

extern const std::array<std::string_view, 378> CommonWords;

}  // namespace practice
