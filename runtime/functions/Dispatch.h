#pragma once
// The @-function dispatcher: evaluates the call whose '@' is at `at` and splices its result into the
// line. Windows-free.

#include <cstddef>
#include <string>

#include "../core/ArgCursor.h"

namespace taluma {

// Returns the index just past the inserted result. A call with no '(' before the line's last
// character sets error 8, leaves the line unchanged and returns the line's end.
std::size_t EvaluateFunctionCall(ArgCursor& c, std::size_t at);

// A built-in function: reads its own arguments from the cursor (resting on the '(') and returns its
// result.
using FunctionHandler = std::string (*)(ArgCursor&);

}  // namespace taluma
