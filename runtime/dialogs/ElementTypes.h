#pragma once
// One row per element type of DIALOG ADD: what the dialog model knows of a type, from its word and
// default size to what DIALOG SET, CLEAR and @DLGTEXT do with it; DIALOG ADD and those three walk
// the rows. A new type is a row in ElementTypes.cpp, a row in the window side's factory table
// (runtime/win32/Win32Elements.cpp), its control class and a test. Windows-free.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "language/DialogPlatform.h"

namespace taluma::dialogs {

class FieldList;
struct Dialog;
struct Element;

// Which parts of a named style (DIALOG ADD STYLE) a type takes.
enum class StyleParts { None, Font, FontAndColours, GaugeColours, Background };

// Where an element goes.
enum class Placement {
  Fields,  // top, left, width and height fields after the name; inside the container that holds it
  Docked,  // no placement fields: the system docks it at the dialog's bottom edge; never designed
  None,    // no placement fields and no window in the dialog (a tray icon)
};

// Where its style words are: none, one field, or every field that is left.
enum class StyleWords { None, OneField, Rest };

// Default heights that depend on the screen: one row of text, eight rows.
inline constexpr int kOneRow = -1, kEightRows = -2;

struct ElementType {
  ElementKind kind = ElementKind::Button;
  int width = 0, height = 0;  // when the script gives none (kOneRow, kEightRows)
  bool container = false;     // elements placed inside it later become its children
  Placement placement = Placement::Fields;
  // The fields after the placement and before the style words; false when nothing is to be made
  // (the error is set).
  bool (*read)(const Dialog&, FieldList&, ElementSpec&) = nullptr;
  StyleWords styleWords = StyleWords::Rest;
  // One of the type's own style words (upper case): true when it was one. Named styles are tried
  // before it and cursor words after it.
  bool (*styleWord)(std::string_view upper, ElementSpec&) = nullptr;
  bool cursorWords = true;
  StyleParts styleParts = StyleParts::FontAndColours;
  // After the style words, before the control is made.
  void (*settle)(ElementSpec&) = nullptr;
  // Once the control exists: its list, its picture.
  void (*finish)(Dialog&, Element&, const ElementSpec&) = nullptr;
  // DIALOG SET, DIALOG CLEAR (CLEARSEL: `selectedOnly`) and @DLGTEXT; a form that is nullptr is
  // error 23 for this type.
  void (*set)(Element&, const std::string& value) = nullptr;
  void (*clear)(Element&, bool selectedOnly) = nullptr;
  std::string (*text)(Element&) = nullptr;
  // A type word that adds no element (STYLE records, a MENU): this instead of all of the above.
  void (*addInstead)(Dialog&, FieldList&) = nullptr;
};

// An upper-cased type word by first occurrence: `position` 0 when the word is in no type's word (an
// extension's type, or nothing); `type` nullptr when it lands inside the type words without being
// one of them.
struct TypeWord {
  std::size_t position = 0;
  const ElementType* type = nullptr;
};
TypeWord FindElementType(std::string_view upper);
// The type words and their packed string, for the vocabulary export.
std::vector<std::string_view> ElementTypeWords();
std::string_view ElementTypeKeywords();
// The row of an element's kind; nullptr for an extension's element.
const ElementType* TypeOf(ElementKind kind);

}  // namespace taluma::dialogs
