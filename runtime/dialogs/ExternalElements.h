#pragma once
// Element types that extension libraries add to DIALOG ADD. Such an element is no window of ours:
// the library makes its own controls in the parent window it is told about, and the runtime only
// places it, keeps its name and position, and passes every subcommand on as a message of
// NUL-terminated fields. Windows-free: calls go through the library slice.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/DialogList.h"
#include "dialogs/Elements.h"
#include "language/LibraryPlatform.h"

namespace taluma::dialogs {

// The entry points of the library that registered a type.
struct ExternalType {
  std::string word;  // upper case
  EntryPoint commandProc = 0;
  EntryPoint funcProc = 0;
  EntryPoint statProc = 0;
};

// One placed external element: its type and where the runtime keeps it, relative to its parent.
struct ExternalElement {
  ExternalType type;
  std::string elemType;  // the type word as the script wrote it
  ElementPlace place;
};

// EXTERNAL registers a type under its upper-cased word; a later registration of the same word wins.
void RegisterExternalType(const ExternalType& type);
const ExternalType* FindExternalType(std::string_view word);
// The libraries are gone: no type is registered any more.
void ClearExternalTypes();

// DIALOG ADD of a registered type, once placed as the other types are (default size 0 x 0): the
// element is told its parent ("SETPARENT") and its fields ("ADD"); `fields` holds what follows the
// placement fields, NUL-separated as the script gave it.
void AddExternalElement(Dialog& d, const ExternalType& type, const std::string& written, const ElementSpec& placed,
                        const FieldList& fields);

// A subcommand as a message to the element's CommandProc ("DIALOG", word, name, extra fields...);
// the returned status becomes the error code, or clears the OK flag when negative.
void SendElementCommand(const Element& e, std::string_view word, const std::vector<std::string>& extra = {});
// After SETPOS: the runtime moves its record, then tells the element where it now is.
void MoveExternalElement(Element& e, const ElementPlace& want);
// The element goes (DIALOG REMOVE, or its dialog is freed): its "REMOVE" message, whose status is
// the error code as it stands.
void RemoveExternalElement(const Element& e);
// @DLGTEXT: FuncProc's text, then StatProc's status.
std::string ExternalElementText(const Element& e);

}  // namespace taluma::dialogs
