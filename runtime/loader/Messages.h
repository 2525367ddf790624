#pragma once
// The runtime's own texts, English and French (Windows-1252). Windows-free.

#include <string>
#include <string_view>

namespace taluma {

constexpr int kLanguageFrench = 12;

enum class MessageId {
  kCorrupt = 1,        // "EXE is corrupt"
  kRunTimeError = 2,   // printf format: error code, line
  kCancel = 3,
  kException = 4,      // printf format: the exception's message
  kNewFolder = 5,
  kSelectFolder = 6,
  kColor = 9,
  kAllFiles = 10,
};

// The text in the message language: French when `language` is 12, English otherwise.
const char* RuntimeMessage(MessageId id, int language);

// Message 2 filled in: "Run time error   9\rat line   7".
std::string RunTimeErrorText(int code, int line, int language);
// Message 4 filled in with an exception's message.
std::string ExceptionText(std::string_view what, int language);

}  // namespace taluma
