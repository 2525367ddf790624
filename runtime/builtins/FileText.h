#pragma once
// The text side of the file and system families: source lists, rename targets, flag words,
// attribute letters, byte strings, file-name parts and command-line ranges. Nothing here touches the
// system, so all of it is checked natively. Windows-free.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/Keywords.h"

namespace taluma {

// The system's file attribute bits, as searches and attribute calls report them.
inline constexpr std::uint32_t kAttrReadOnly = 0x1, kAttrHidden = 0x2, kAttrSystem = 0x4, kAttrDirectory = 0x10,
                               kAttrArchive = 0x20, kAttrNormal = 0x80, kAttrTemporary = 0x100,
                               kAttrCompressed = 0x800, kAttrOffline = 0x1000;

// The letters of the set bits in the order R H S D A N T C O.
std::string AttributeLetters(std::uint32_t attributes);

// The option letters of a directory search (LIST FILELIST and @FILE): filter letters R H S A N D *,
// field letters F L Z T Y. Other letters are ignored.
struct FileSearchLetters {
  std::uint32_t filter = 0;
  bool recursive = false, dirsOnly = false;
  bool full = false, target = false, time = false, attrs = false, size = false;
};
FileSearchLetters ParseFileSearchLetters(std::string_view letters);
// Whether a search may return the entry: hidden, system and directory entries only when the
// filter's mask asks for them (`mask` is the filter, or R H S A when there is none).
bool SearchEligible(std::uint32_t attributes, std::uint32_t mask);
// Whether a request accepts an eligible entry.
bool SearchAccepts(std::uint32_t attributes, const FileSearchLetters& request);

// The names of a shell source: one per line (CR LF or a lone CR ends a line); the list ends at the
// first empty name, as the shell's double NUL does, so a trailing line break adds no empty name.
std::vector<std::string> SourceNames(std::string_view source);
// Whether `path` lies inside `folder` (both full), by name: without regard to case, '/' as '\', a
// trailing separator ignored. A folder is not inside itself.
bool PathInside(std::string_view folder, std::string_view path);
// A rename target without a backslash names a file in the source's folder.
std::string RenameTarget(std::string_view source, std::string_view target);

// Shell operation flags.
inline constexpr unsigned kFofSilent = 0x4, kFofNoConfirmation = 0x10, kFofAllowUndo = 0x40, kFofFilesOnly = 0x80;
inline constexpr unsigned kFileOpFlags = kFofSilent | kFofNoConfirmation | kFofFilesOnly;  // 148
inline constexpr unsigned kDirOpFlags = kFofSilent | kFofNoConfirmation;                   // 20
struct ShellFlags {
  unsigned flags = 0;
  bool showErrors = false;
};
// Applies one upper-cased flag word; false when it is not one.
KeywordList ShellFlagWords();  // the words, for the vocabulary export
bool ApplyFlagWord(std::string_view upperWord, ShellFlags& flags);

// Walks attribute letters (+ set mode, - clear mode, A H R S); `badLetter` is set by any other.
std::uint32_t ApplyAttributeLetters(std::uint32_t attributes, std::string_view letters, bool& badLetter);

// BINARY data (decimal numbers separated by `sep`) or HEX data (hexadecimal numbers separated by
// blanks) as bytes, each the number's low 8 bits. A number that does not convert stops the
// conversion: `bad` is set and the bytes before it are returned.
std::string BytesFromNumbers(std::string_view data, bool hex, char sep, bool& bad);
// Where BINFILE SEEK goes for a position text: a whole number of 0 up to 2^63 - 1 (decimal, or '$'
// and hexadecimal digits), and 0 for text that is no number at all. Nothing for a number that is
// negative or does not fit: such a seek is refused instead of landing at the start of the file.
std::optional<std::uint64_t> SeekPosition(std::string_view text);
// Read bytes as @BINFILE returns them: raw, TEXT (bytes below 32 as '.'), BINARY (decimal, each
// followed by `sep`) or HEX (two upper-case digits, each followed by a blank).
enum class ByteFormat { Raw, Text, Binary, Hex };
std::string FormatBytes(std::string_view bytes, ByteFormat format, char sep);

// File-name parts: the folder (through the last '\' or ':'), the name without its extension, the
// extension without its dot.
std::string PathPart(std::string_view name);
std::string NamePart(std::string_view name);
std::string ExtPart(std::string_view name);

// Characters from..to (1-based, inclusive) of `text`; empty when the range holds none.
std::string CharRange(std::string_view text, long long from, long long to);

// The header offset a program file keeps at byte 60 (little-endian); nothing when `head` is shorter.
std::optional<std::uint32_t> HeaderOffset(std::string_view head);
// The executable type from the first byte at that offset: "NE", "PE", or "!!" for neither.
std::string ExecutableType(char headerByte);

// A date-time number as the system's file-date format keeps it: seconds rounded down to even.
double TwoSecondStamp(double dateTime);

}  // namespace taluma
