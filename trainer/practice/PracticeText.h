#pragma once
// The practice text of one test: Koch groups, letter groups, number groups, a text file or a random
// contact. The whole text is built before anything is sent. Windows-free.

#include <cstdint>
#include <string>

#include "Random.h"
#include "morse/Keying.h"

namespace practice {

// The test of one session: its text, the 1-based position of the next character to send and the
// name its recording gets.
struct PracticeTest {
  std::string TestText;
  std::int32_t ReadPos = 0;
  std::string BaseName;
};

// Item indexes of the "Practice Type" radio group.
enum PracticeType : int {
  kKochType = 0,
  kLetterType = 1,
  kNumberType = 2,
  kFileType = 3,
  kQsoType = 4,
  // Beyond the window's radio group (the settings window turns letter groups into these).
  kCallsignType = 5,
  kWordType = 6,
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
  morse::KeyingOptions keying;  // how the test will be keyed: its length, accented letters
  bool prosigns = false;        // <AR>, <SK>, <BT>, <KN> ... in a text file become one character
  const CharacterWeights* weights = nullptr;  // for the group types; none: every character alike
};

inline constexpr const char* kNoTestFileText = "No test file selected!";

// The longest test: what one WAV file can hold, in sample bytes (about 37 hours of sound).
inline constexpr std::int64_t kMaxTestBytes = 2147483647 - 46;

// The text file problems, worded once for the window's status line and batch mode's error line.
std::string CannotOpenText(const std::string& fileName);
std::string NoTextText(const std::string& fileName);
std::string TooLongText(const std::string& fileName);

// Builds test.TestText, sets test.BaseName and test.ReadPos = 1. Returns the text for the status
// line, or an empty string. An empty TestText afterwards means: do not start. A text file that
// cannot be read, holds no character with a code, or would render past kMaxTestBytes at these
// settings gives no text and says so.
std::string GeneratePracticeText(PracticeTest& test, const PracticeSettings& settings);

// The sample bytes a text renders to at these settings.
std::int64_t RenderedBytes(const std::string& text, int wpm, int spacing, const morse::KeyingOptions& keying = {});

// Number of groups of a test: 4 * (12 * wpm / (spacing + 12)).
std::int32_t GroupCount(int wpm, int spacing);

// The generators, each appending to text: groups (or callsigns, or words) each followed by a blank.
// The group generators draw their characters with RandomPoolIndex, so weights (when given) change
// how often each comes, never which can come.
void AppendKochGroups(std::string& text, std::int32_t groups, int kochChars, const CharacterWeights* weights = nullptr);
void AppendLetterGroups(std::string& text, std::int32_t groups, const CharacterWeights* weights = nullptr);
void AppendNumberGroups(std::string& text, std::int32_t groups, const CharacterWeights* weights = nullptr);
void AppendCallsigns(std::string& text, std::int32_t count);
void AppendCommonWords(std::string& text, std::int32_t count);

enum class FileRead { kRead, kCannotOpen, kTooLong };
// Each line of the file in upper case followed by CR LF; a line ends at LF or CR LF and a Ctrl-Z
// byte ends the file. Every byte before the Ctrl-Z gives at least one character, so a file longer
// than maxChars is refused having read only that much (a device that never ends included).
// With accents, a file in UTF-8 is read as the Latin-1 letters it spells (others become 0x7F, which
// has no code) and accented letters are put in upper case too.
FileRead AppendTextFile(std::string& text, const std::string& fileName,
                        std::int64_t maxChars = kMaxTestBytes, bool accents = false);

// <AR>, <SK>, <BT>, <KN>, <AS>, <SN> (or <VE>) and <KA> (or <CT>) become the one character the code
// table sends run together (+ * = # ! % &); anything else in angle brackets stays as it is.
void ReplaceProsigns(std::string& text);

// The test as the text window shows it and the text file keeps it: letters in lower case.
std::string DisplayCase(std::string text);

// The file's name without its folder, as used in the recording's name.
std::string FileNameOnly(const std::string& path);

}  // namespace practice
