#pragma once
// DIALOG ADD, SET, CLEAR and @DLGTEXT for the list-like element types: LIST, COMBO, TABLE, TAB, SPIN,
// CALENDAR and TIME. Elements.cpp and DialogCommand.cpp dispatch here for these kinds. Windows-free.

#include <string>
#include <string_view>

#include "dialogs/DialogList.h"

namespace taluma::dialogs {

class FieldList;

// The fields after placement, style words included; the type's fixed fields come first.
void ReadListElementFields(ElementKind kind, FieldList& fields, ElementSpec& spec);
// One style word of these types: true when it was one (a cursor word counts).
bool ListElementStyleWord(ElementKind kind, std::string_view upper, ElementSpec& spec);
// After the control exists: the list the LIST command reaches and the combo's starting value.
void FinishListElement(Element& e, const ElementSpec& spec);

// The width text after a status panel's or table column's "[", upper-cased: the run of
// digits from its start, the last character (the "]") never counted, is the width (80 without
// digits, at most 32767); `letter` is the character after the digits (blank when none).
int BracketWidth(std::string_view format, char& letter);
// A table's columns: "caption[widthAlign]|..." as status panels are written, without the extra one.
void ParseColumns(const std::string& text, ElementSpec& spec);
// A calendar value: month, day and year separated by "|", or by `dateSep` when there is no "|".
// False when it is not three numbers.
bool ParseCalendarDate(const std::string& text, char dateSep, int& year, int& month, int& day);

// The element-side answers; false when `e` is not one of these kinds (the caller goes on).
bool SetListElementValue(Element& e, const std::string& value);
bool ClearListElement(Element& e, bool selectedOnly);
bool ListElementText(Element& e, std::string& text);

}  // namespace taluma::dialogs
