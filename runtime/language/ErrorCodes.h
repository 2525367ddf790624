#pragma once
// Windows-free.

namespace taluma {

// The run-time error codes. The number is what the user sees: scripts test it with @error and the
// final message shows it, so the values never change. 17 and 30 to 32 are not used; ERROR may raise
// any other number.
enum ErrorCode : int {
  kErrUnknownCommand = 1,
  kErrMissingArgument = 2,
  kErrElementExists = 3,
  kErrInvalidList = 4,         // no such list, or an unknown list operation
  kErrInvalidVariable = 5,     // not a variable name or assignment target
  kErrNoEquals = 6,            // assignment without '='
  kErrUnknownFunction = 7,
  kErrNoParenthesis = 8,       // '(' missing after a function name
  kErrNoMatchingEnd = 9,       // no matching ELSE, ELSIF or END
  kErrNestingTooDeep = 10,     // GOSUB, loop or call stack full
  kErrFunctionArgMissing = 11,
  kErrLabelNotFound = 12,
  kErrBadFunctionArg = 13,     // unknown keyword or bad number in a function argument
  kErrBadCommandArg = 14,      // unknown keyword or bad number in a command argument
  kErrUntilWithoutLoop = 15,
  kErrBadColourOrStyle = 16,
  kErrDialogNumber = 18,
  kErrListIndex = 19,
  kErrContentNotLoaded = 20,
  kErrElementNotCreated = 21,
  kErrNeedsDialog = 22,
  kErrNoSuchElement = 23,
  kErrArgNotEnded = 24,        // function argument not ended by ',' or ')'
  kErrNumberConversion = 25,
  kErrFloatingPoint = 26,
  kErrExternalFailed = 27,
  kErrExternalNotLoaded = 28,
  kErrCapacity = 29,           // a fixed capacity is exhausted
  kErrInternalFault = 33,      // an exception while executing a statement
  kErrWhileWithoutWend = 34,
  kErrWendWithoutLoop = 35,
  kErrNoSystemTimer = 36,
  kErrResource = 37,           // a picture, icon or resource could not be read or written
  kErrLibFunctionNotFound = 38,
  kErrLibCallFault = 39,
  kErrLibNotLoaded = 40,
  kErrTooManyLibArgs = 41,
  kErrNoLibraryOrFocus = 42,
};

}  // namespace taluma
