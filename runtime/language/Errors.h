#pragma once
// Run-time errors: the trapped error and @error. Windows-free.

#include <string>

#include "language/ArgCursor.h"

namespace taluma {

// @error(letters): "E" the trapped code, "N" its 0-based line, joined by the field separator.
std::string ErrorFunction(ArgCursor& c);

}  // namespace taluma
