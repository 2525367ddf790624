#pragma once
// The practice text of one test: Koch groups, letter groups, number groups, a text file or a random
// contact. The whole text is built before anything is sent. Windows-free.

#include <cstdint>
#include <string>

namespace practice {

// The process-wide test and the 1-based position of the next character to send.
extern std::string TestText;
extern std::int32_t ReadPos;

// Item indexes of the "Practice Type" radio group.
enum PracticeType : int {
  kKochType = 0,
  kLetterType = 1,
  kNumberType = 2,
  kFileType = 3,
  kQsoType = 4,
};

inline constexpr int kMinKochChars = 2;
inline constexpr int kMaxKochChars = 40;

// What the window's controls hold when Start is pressed.
struct PracticeSettings {
  int wpm = 25;
  int spacing = 0;
  int type = kKochType;
  int kochChars = 2;          // clamped to 2..40 here: a typed value may be outside the spin range
  std::string textFileName;   // for kFileType; empty when none was chosen
};

inline constexpr const char* kNoTestFileText = "No test file selected!";

// Builds TestText, sets wave::BaseName and ReadPos = 1. Returns the text for the status line, or an
// empty string. An empty TestText afterwards means: do not start.
std::string GeneratePracticeText(const PracticeSettings& settings);

// Number of groups of a test: 4 * (12 * wpm / (spacing + 12)).
std::int32_t GroupCount(int wpm, int spacing);

// The four generators, each appending to TestText.
void AppendKochGroups(std::int32_t groups, int kochChars);
void AppendLetterGroups(std::int32_t groups);
void AppendNumberGroups(std::int32_t groups);
// Each line of the file in upper case followed by CR LF; a line ends at LF or CR LF and a Ctrl-Z
// byte ends the file. Returns false when the file cannot be opened.
bool AppendTextFile(const std::string& fileName);

// The test as the text window shows it and the text file keeps it: letters in lower case.
std::string DisplayCase(std::string text);

// The file's name without its folder, as used in the recording's name.
std::string FileNameOnly(const std::string& path);

}  // namespace practice
