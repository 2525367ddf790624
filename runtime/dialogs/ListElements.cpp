/*
 * Turns the script's fields and style words for list-like elements into an ElementSpec, and later
 * sets, clears and reads the values of the controls made from it. The Read functions take fields
 * off the FieldList one by one, so the order of their NextField calls is the order in the script;
 * the Word functions add bits to the spec's flags. FinishItemList has to run once the element has
 * its handle, because the item-list functions reach the rows through e.list. A bad number in a
 * spin or calendar field falls back quietly, while a bad calendar value sets an error.
 */
#include "dialogs/ListElements.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/Elements.h"
#include "language/ErrorCodes.h"
#include "language/Keywords.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

constexpr PackedWords kSpinWords{"CLICKNOEDIT"};
constexpr PackedWords kCalendarWords{"CLICKNOGRIDNOBORDER"};
constexpr PackedWords kTimeWords{"CLICKNOBORDERLOWER"};
static_assert(kSpinWords.SpelledBy({"CLICK", "NOEDIT"}) && kCalendarWords.SpelledBy({"CLICK", "NOGRID", "NOBORDER"}) &&
              kTimeWords.SpelledBy({"CLICK", "NOBORDER", "LOWER"}));

// A valid whole number or nothing.
bool WholeNumber(std::string_view text, int& out) {
  const std::string_view t = Trimmed(text);
  if (t.empty()) return false;
  // ReadInt reports failure through a reserved value; out is written only on success, so a
  // caller's starting value survives.
  const std::int32_t n = ReadInt(t);
  if (n == kNotANumber) return false;
  out = n;
  return true;
}

// "5" alone is a minimum without a maximum, and "5|20" sets both. "20|5" keeps only the maximum 5,
// since the minimum must lie below it; a bar with no number after it sets neither.
void ReadSpinRange(const std::string& range, const std::string& value, ElementSpec& spec) {
  const std::size_t bar = range.find('|');
  int n = 0;
  if (bar == std::string::npos) {
    if (WholeNumber(range, n)) spec.hasMin = true, spec.minValue = n;
  } else if (WholeNumber(std::string_view(range).substr(bar + 1), n)) {
    spec.hasMax = true, spec.maxValue = n;
    int low = 0;
    if (WholeNumber(std::string_view(range).substr(0, bar), low) && low < n) spec.hasMin = true, spec.minValue = low;
  }
  // A missing or bad start value counts as 0 and is then brought into the range: with "5|20" it
  // becomes 5, and 50 becomes 20.
  int v = 0;
  if (!WholeNumber(value, v)) v = 0;
  if (spec.hasMax) v = std::min(v, spec.maxValue);
  if (spec.hasMin) v = std::max(v, spec.minValue);
  spec.position = v;
}

ListKind ListKindOf(ElementKind kind) {
  if (kind == ElementKind::Table) return ListKind::Table;
  return kind == ElementKind::Combo ? ListKind::Combo : ListKind::ListBox;
}

// Returns true so that a switch case can set its bit and report the word as known in one
// statement.
bool Flag(ElementSpec& spec, unsigned bit) {
  spec.flags |= bit;
  return true;
}

}  // namespace

// "120C]" gives 120 and the letter C; "C]" gives 80 and C. The cap is applied at each digit, so
// the product never passes 327,679 and cannot overflow.
int BracketWidth(std::string_view format, char& letter) {
  std::size_t digits = 0;
  int width = 0;
  for (; digits + 1 < format.size() && format[digits] >= '0' && format[digits] <= '9'; ++digits)
    width = std::min(width * 10 + (format[digits] - '0'), 32767);
  letter = digits < format.size() ? format[digits] : ' ';
  return digits ? width : 80;
}

// The three lists are emptied and then grow together, so one index fits them all. "Name[80R]|Size"
// as columns gives widths 80 and -1 and alignments 1 and 0; as panels the second alignment is 2.
// An empty text still gives one empty part.
void ParseBracketedParts(const std::string& text, bool panels, ElementSpec& spec) {
  spec.items.clear();
  spec.panelWidths.clear();
  spec.panelAligns.clear();
  std::size_t from = 0;
  for (bool more = true; more;) {
    const std::size_t bar = text.find('|', from);
    more = bar != std::string::npos;
    std::string part(Trimmed(std::string_view(text).substr(from, more ? bar - from : std::string::npos)));
    // Without a bar this wraps to 0, which does no harm because the loop ends after this pass.
    from = bar + 1;
    if (panels && !more && part.empty() && !spec.items.empty()) break;  // a trailing "|" adds no panel
    int width = -1, align = panels && !spec.items.empty() ? 2 : 0;
    const std::size_t open = part.find('[');
    if (open != std::string::npos) {
      const std::string format = Upper(std::string_view(part).substr(open + 1));
      part = std::string(Trimmed(std::string_view(part).substr(0, open)));
      char letter = ' ';
      width = BracketWidth(format, letter);  // a long run of digits must not overflow
      align = letter == 'C' ? 2 : letter == 'L' ? 0 : letter == 'R' ? 1 : align;
    }
    spec.items.push_back(part);
    spec.panelWidths.push_back(width);
    spec.panelAligns.push_back(align);
  }
}

void ParseColumns(const std::string& text, ElementSpec& spec) { ParseBracketedParts(text, false, spec); }

bool ParseCalendarDate(const std::string& text, char dateSep, int& year, int& month, int& day) {
  const char sep = text.find('|') != std::string::npos ? '|' : dateSep;
  int parts[3] = {};
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t at = text.find(sep, from);
    // Exactly two separators are required: a missing one fails in the first two passes, an extra
    // one in the third.
    if ((i < 2) == (at == std::string::npos)) return false;
    if (!WholeNumber(std::string_view(text).substr(from, at == std::string::npos ? text.npos : at - from), parts[i]))
      return false;
    from = at + 1;
  }
  // The results are written only after all three parts have been read, and without a range check;
  // that is left to the caller.
  month = parts[0], day = parts[1], year = parts[2];
  return true;
}

bool ReadTableFields(const Dialog&, FieldList& fields, ElementSpec& spec) {
  ParseColumns(fields.NextField(), spec);
  // -1 means no width was given and must stay unscaled to keep that meaning.
  for (int& w : spec.panelWidths)
    if (w >= 0) w = ScaleWithFont(w, Axis::Across);
  spec.hint = fields.NextField();
  return true;
}

bool ReadTabFields(const Dialog&, FieldList& fields, ElementSpec& spec) {
  spec.items = SplitBar(fields.NextField());
  spec.hint = fields.NextField();
  return true;
}

bool ReadSpinFields(const Dialog&, FieldList& fields, ElementSpec& spec) {
  // Two statements rather than two arguments of one call: each NextField consumes text, and C++
  // does not fix the order in which arguments are evaluated.
  const std::string range = fields.NextField();
  const std::string value = fields.NextField();
  ReadSpinRange(range, value, spec);
  spec.hint = fields.NextField();
  return true;
}

bool ReadCalendarFields(const Dialog&, FieldList& fields, ElementSpec& spec) {
  int month = 0;
  // An empty field, a non-number or a month such as 13 is stored as 0.
  spec.position = WholeNumber(fields.NextField(), month) && month >= 1 && month <= 12 ? month : 0;
  spec.hint = fields.NextField();
  return true;
}

bool ListWord(std::string_view upper, ElementSpec& spec) {
  return KeywordFlag(upper, {{"SORTED", kElemSorted}, {"MULTI", kElemMulti}, {"CLICK", kElemClick}, {"DBLCLICK", kElemDblClick}},
                     spec.flags);
}

bool ComboWord(std::string_view upper, ElementSpec& spec) {
  return KeywordFlag(upper, {{"SORTED", kElemSorted}, {"LIST", kElemDropDownList}, {"CLICK", kElemClick}, {"EXIT", kElemExit}},
                     spec.flags);
}

bool TableWord(std::string_view upper, ElementSpec& spec) {
  return KeywordFlag(upper,
                     {{"MULTI", kElemMulti}, {"SORTED", kElemSorted}, {"COLUMNSORT", kElemColumnSort}, {"CLICK", kElemClick},
                      {"DBLCLICK", kElemDblClick}},
                     spec.flags);
}

// Whole words by first occurrence: a beginning of a keyword counts, a piece from its middle not.
bool SpinWord(std::string_view upper, ElementSpec& spec) {
  // Case labels must be distinct constants, so two words that gave the same value here would not
  // compile.
  switch (kSpinWords.Find(upper)) {
    case kSpinWords["CLICK"]: return Flag(spec, kElemClick);
    case kSpinWords["NOEDIT"]: return Flag(spec, kElemNoEdit);
    default: return false;
  }
}

bool CalendarWord(std::string_view upper, ElementSpec& spec) {
  switch (kCalendarWords.Find(upper)) {
    case kCalendarWords["CLICK"]: return Flag(spec, kElemClick);
    case kCalendarWords["NOGRID"]: return Flag(spec, kElemNoGrid);
    case kCalendarWords["NOBORDER"]: return Flag(spec, kElemNoBorder);
    default: return false;
  }
}

bool TimeWord(std::string_view upper, ElementSpec& spec) {
  switch (kTimeWords.Find(upper)) {
    case kTimeWords["CLICK"]: return Flag(spec, kElemClick);
    case kTimeWords["NOBORDER"]: return Flag(spec, kElemNoBorder);
    case kTimeWords["LOWER"]: return Flag(spec, kElemLowered);
    default: return false;
  }
}

void FinishItemList(Dialog& d, Element& e, const ElementSpec& spec) {
  // The list is made before the combo's value is set, because a COMBO LIST sets its value through
  // e.list.
  e.list = std::make_shared<ElementList>(d.window, e.handle, ListKindOf(e.kind));
  // The combo's value goes in as DIALOG SET would put it.
  if (e.kind == ElementKind::Combo) SetComboValue(e, spec.caption);
}

void SetItemListValue(Element& e, const std::string& value) {
  if (!value.empty()) e.list->SetText(value);
}

void ClearItemList(Element& e, bool selectedOnly) {
  if (!selectedOnly) e.list->Clear();
  else if (e.list->HasCurrent()) e.list->DeleteCurrent();
}

std::string ItemListText(Element& e) {
  if (!e.list->HasCurrent()) {
    // The cleared OK flag tells a missing current item from one whose text is empty.
    TheRuntime().okFlag = false;
    return {};
  }
  return e.list->CurrentItem();
}

void SetComboValue(Element& e, const std::string& value) {
  if (e.flags & kElemDropDownList) SetItemListValue(e, value);
  else Dialogs().SetElementText(e.handle, value);
}

// The unnamed argument is ignored: CLEARSEL on a COMBO LIST empties the whole list too, while a
// combo that can be typed into has only its text blanked.
void ClearCombo(Element& e, bool) {
  if (e.flags & kElemDropDownList) e.list->Clear();
  else Dialogs().SetElementText(e.handle, {});
}

// Every tab of that caption in turn: the last one stays selected.
void SetTabValue(Element& e, const std::string& value) {
  for (std::size_t i = 0; i < e.items.size(); ++i)
    if (Upper(e.items[i]) == Upper(value)) Dialogs().SetTabIndex(e.handle, static_cast<int>(i));
}

void SetCalendarValue(Element& e, const std::string& value) {
  int year = 0, month = 0, day = 0;
  // The tests run left to right, so SetDate sees only a parsed date with a positive year; three
  // zeros are what ClearCalendar passes.
  if (!ParseCalendarDate(value, CurrentSettings().dateSep, year, month, day) || year <= 0 ||
      !Dialogs().SetDate(e.handle, year, month, day))
    SetError(kErrBadCommandArg);
}

void ClearCalendar(Element& e, bool) { Dialogs().SetDate(e.handle, 0, 0, 0); }

std::string CalendarText(Element& e) {
  int year = 0, month = 0, day = 0;
  Dialogs().DateOf(e.handle, year, month, day);
  char buf[48];
  // Padding with blanks gives fixed columns: 5 March 2024 reads " 3| 5|2024". ParseCalendarDate
  // takes this back, since it prefers "|" to the date separator and trims each part.
  std::snprintf(buf, sizeof buf, "%2d|%2d|%4d", month, day, year);
  return buf;
}

}  // namespace taluma::dialogs
