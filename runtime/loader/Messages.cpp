/*
 * Looks up fixed texts in a small table by id and language, and fills in the two that take values.
 */
#include "loader/Messages.h"

#include <array>
#include <cstdio>

namespace taluma {
namespace {

struct Row {
  MessageId id;
  const char* english;
  const char* french;
};

// Windows-1252: \xE9 = e acute, \xE0 = a grave.
constexpr std::array<Row, 8> kMessages = {{
    {MessageId::kCorrupt, "EXE is corrupt", "Ex\xE9" "cutable corrompu"},
    {MessageId::kRunTimeError, "Run time error %3d\rat line %3d", "Erreur Run time %3d\r\xE0 la ligne %3d"},
    {MessageId::kCancel, "Cancel", "Annuler"},
    {MessageId::kException, "Exception \"%s\"", "Exception \"%s\""},
    {MessageId::kNewFolder, "New Folder", "Nouveau dossier"},
    {MessageId::kSelectFolder, "Select a folder", "S\xE9lectionnez un dossier"},
    {MessageId::kColor, "Color", "Couleur"},
    {MessageId::kAllFiles, "All files (*.*)|*.*", "Tous fichiers (*.*)|*.*"},
}};

}  // namespace

const char* RuntimeMessage(MessageId id, int language) {
  // A linear search; an id without a row gives an empty text, not a null pointer.
  for (const Row& row : kMessages)
    if (row.id == id) return language == kLanguageFrench ? row.french : row.english;
  return "";
}

std::string RunTimeErrorText(int code, int line, int language) {
  std::array<char, 128> buf{};
  // The buffer bounds the text at 127 characters and the NUL.
  std::snprintf(buf.data(), buf.size(), RuntimeMessage(MessageId::kRunTimeError, language), code, line);
  return buf.data();
}

std::string ExceptionText(std::string_view what, int language) {
  // Spliced in as strings, so no buffer limits the message: %s is at position 11 in both
  // languages, and the closing quote follows at 13.
  const std::string format = RuntimeMessage(MessageId::kException, language);
  const std::size_t at = format.find("%s");
  return format.substr(0, at) + std::string(what) + format.substr(at + 2);
}

}  // namespace taluma
