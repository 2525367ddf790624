#pragma once
// The parts of the list-like element types' rows (LIST, COMBO, TABLE, TAB, SPIN, CALENDAR, TIME, and
// the item lists BITLIST shares): their fields, style words and values. Windows-free.

#include <string>
#include <string_view>

#include "dialogs/DialogList.h"

namespace taluma::dialogs {

class FieldList;

// The width text after a status panel's or table column's "[", upper-cased: the run of
// digits from its start, the last character (the "]") never counted, is the width (80 without
// digits, at most 32767); `letter` is the character after the digits (blank when none).
int BracketWidth(std::string_view format, char& letter);
// "part[widthAlign]|..." into `items`, `panelWidths` (-1: none given) and `panelAligns` (0 left, 1
// right, 2 centre, by the letter after the width). Status panels (`panels`) are centred after the
// first unless a letter says otherwise, and a trailing "|" adds none.
void ParseBracketedParts(const std::string& text, bool panels, ElementSpec& spec);
// A table's columns: "caption[widthAlign]|..." as status panels are written, without the extra one.
void ParseColumns(const std::string& text, ElementSpec& spec);
// A calendar value: month, day and year separated by "|", or by `dateSep` when there is no "|".
// False when it is not three numbers.
bool ParseCalendarDate(const std::string& text, char dateSep, int& year, int& month, int& day);

// The fields after placement, before the style words.
bool ReadTableFields(const Dialog&, FieldList& fields, ElementSpec& spec);
bool ReadTabFields(const Dialog&, FieldList& fields, ElementSpec& spec);
bool ReadSpinFields(const Dialog&, FieldList& fields, ElementSpec& spec);
bool ReadCalendarFields(const Dialog&, FieldList& fields, ElementSpec& spec);

// One own style word each: true when it was one.
bool ListWord(std::string_view upper, ElementSpec& spec);
bool ComboWord(std::string_view upper, ElementSpec& spec);
bool TableWord(std::string_view upper, ElementSpec& spec);
bool SpinWord(std::string_view upper, ElementSpec& spec);
bool CalendarWord(std::string_view upper, ElementSpec& spec);
bool TimeWord(std::string_view upper, ElementSpec& spec);

// LIST, COMBO, TABLE once the control exists: the list the LIST command reaches and the combo's
// starting value.
void FinishItemList(Dialog& d, Element& e, const ElementSpec& spec);

// An item list (LIST, TABLE, BITLIST): SET selects the item of that text, CLEAR empties it (CLEARSEL
// deletes the current item), @DLGTEXT is the current item.
void SetItemListValue(Element& e, const std::string& value);
void ClearItemList(Element& e, bool selectedOnly);
std::string ItemListText(Element& e);
// A COMBO that can be typed into reads and writes its text; a COMBO LIST is an item list.
void SetComboValue(Element& e, const std::string& value);
void ClearCombo(Element& e, bool selectedOnly);
void SetTabValue(Element& e, const std::string& value);
void SetCalendarValue(Element& e, const std::string& value);
void ClearCalendar(Element& e, bool selectedOnly);
std::string CalendarText(Element& e);

}  // namespace taluma::dialogs
