#pragma once
// Run-time errors: the trapped error, @error and the final message. Windows-free.

#include <string>

#include "ArgCursor.h"

namespace taluma {

// @error(letters): "E" the trapped code, "N" its 0-based line, joined by the field separator.
std::string ErrorFunction(ArgCursor& c);

// The message shown when the script ends with an error: code and line right-aligned in three places.
std::string RunTimeErrorText(int code, int line, int language);

}  // namespace taluma
