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

bool Is(std::string_view upper, std::string_view word) { return upper == word; }

// A valid whole number or nothing.
bool WholeNumber(std::string_view text, int& out) {
  const std::string_view t = Trimmed(text);
  if (t.empty()) return false;
  const std::int32_t n = ReadInt(t);
  if (n == kNotANumber) return false;
  out = n;
  return true;
}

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

}  // namespace

int BracketWidth(std::string_view format, char& letter) {
  std::size_t digits = 0;
  int width = 0;
  for (; digits + 1 < format.size() && format[digits] >= '0' && format[digits] <= '9'; ++digits)
    width = std::min(width * 10 + (format[digits] - '0'), 32767);
  letter = digits < format.size() ? format[digits] : ' ';
  return digits ? width : 80;
}

void ParseColumns(const std::string& text, ElementSpec& spec) {
  spec.items.clear();
  spec.panelWidths.clear();
  spec.panelAligns.clear();
  std::size_t from = 0;
  for (bool more = true; more;) {
    const std::size_t bar = text.find('|', from);
    more = bar != std::string::npos;
    std::string part(Trimmed(std::string_view(text).substr(from, more ? bar - from : std::string::npos)));
    from = bar + 1;
    int width = -1, align = 0;
    const std::size_t open = part.find('[');
    if (open != std::string::npos) {
      const std::string format = Upper(std::string_view(part).substr(open + 1));
      part = std::string(Trimmed(std::string_view(part).substr(0, open)));
      char letter = ' ';
      width = BracketWidth(format, letter);
      align = letter == 'C' ? 2 : letter == 'R' ? 1 : 0;
    }
    spec.items.push_back(part);
    spec.panelWidths.push_back(width);
    spec.panelAligns.push_back(align);
  }
}

bool ParseCalendarDate(const std::string& text, char dateSep, int& year, int& month, int& day) {
  const char sep = text.find('|') != std::string::npos ? '|' : dateSep;
  int parts[3] = {};
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t at = text.find(sep, from);
    if ((i < 2) == (at == std::string::npos)) return false;
    if (!WholeNumber(std::string_view(text).substr(from, at == std::string::npos ? text.npos : at - from), parts[i]))
      return false;
    from = at + 1;
  }
  month = parts[0], day = parts[1], year = parts[2];
  return true;
}

void ReadListElementFields(ElementKind kind, FieldList& fields, ElementSpec& spec) {
  switch (kind) {
    case ElementKind::List:
    case ElementKind::Time: spec.hint = fields.NextField(); break;
    case ElementKind::Combo:
      spec.caption = fields.NextField();  // the value, applied once the control exists
      spec.hint = fields.NextField();
      break;
    case ElementKind::Table:
      ParseColumns(fields.NextField(), spec);
      spec.hint = fields.NextField();
      break;
    case ElementKind::Tab:
      spec.items = SplitBar(fields.NextField());
      spec.hint = fields.NextField();
      break;
    case ElementKind::Spin: {
      const std::string range = fields.NextField();
      const std::string value = fields.NextField();
      ReadSpinRange(range, value, spec);
      spec.hint = fields.NextField();
      break;
    }
    case ElementKind::Calendar: {
      int month = 0;
      spec.position = WholeNumber(fields.NextField(), month) && month >= 1 && month <= 12 ? month : 0;
      spec.hint = fields.NextField();
      break;
    }
    default: break;
  }
}

bool ListElementStyleWord(ElementKind kind, std::string_view upper, ElementSpec& spec) {
  auto flag = [&](unsigned bit) {
    spec.flags |= bit;
    return true;
  };
  switch (kind) {
    case ElementKind::List:
      if (Is(upper, "SORTED")) return flag(kElemSorted);
      if (Is(upper, "MULTI")) return flag(kElemMulti);
      if (Is(upper, "CLICK")) return flag(kElemClick);
      if (Is(upper, "DBLCLICK")) return flag(kElemDblClick);
      return false;
    case ElementKind::Combo:
      if (Is(upper, "SORTED")) return flag(kElemSorted);
      if (Is(upper, "LIST")) return flag(kElemDropDownList);
      if (Is(upper, "CLICK")) return flag(kElemClick);
      if (Is(upper, "EXIT")) return flag(kElemExit);
      return false;
    case ElementKind::Table:
      if (Is(upper, "MULTI")) return flag(kElemMulti);
      if (Is(upper, "SORTED")) return flag(kElemSorted);
      if (Is(upper, "COLUMNSORT")) return flag(kElemColumnSort);
      if (Is(upper, "CLICK")) return flag(kElemClick);
      if (Is(upper, "DBLCLICK")) return flag(kElemDblClick);
      return false;
    case ElementKind::Tab: return false;
    // Whole words by first occurrence: a beginning of a keyword counts, a piece from its middle not.
    case ElementKind::Spin:
      switch (kSpinWords.Find(upper)) {
        case kSpinWords["CLICK"]: return flag(kElemClick);
        case kSpinWords["NOEDIT"]: return flag(kElemNoEdit);
        default: return false;
      }
    case ElementKind::Calendar:
      switch (kCalendarWords.Find(upper)) {
        case kCalendarWords["CLICK"]: return flag(kElemClick);
        case kCalendarWords["NOGRID"]: return flag(kElemNoGrid);
        case kCalendarWords["NOBORDER"]: return flag(kElemNoBorder);
        default: return false;
      }
    case ElementKind::Time:
      switch (kTimeWords.Find(upper)) {
        case kTimeWords["CLICK"]: return flag(kElemClick);
        case kTimeWords["NOBORDER"]: return flag(kElemNoBorder);
        case kTimeWords["LOWER"]: return flag(kElemLowered);
        default: return false;
      }
    default: return false;
  }
}

void FinishListElement(Element& e, const ElementSpec& spec) {
  e.flags = spec.flags;
  if (e.kind != ElementKind::List && e.kind != ElementKind::Combo && e.kind != ElementKind::Table) return;
  e.list = std::make_shared<ElementList>(e.handle, ListKindOf(e.kind));
  // The combo's value goes in as DIALOG SET would put it.
  if (e.kind == ElementKind::Combo) SetListElementValue(e, spec.caption);
}

bool SetListElementValue(Element& e, const std::string& value) {
  DialogPlatform& p = Dialogs();
  switch (e.kind) {
    case ElementKind::Combo:
      if (!(e.flags & kElemDropDownList)) {
        p.SetElementText(e.handle, value);
        return true;
      }
      [[fallthrough]];
    case ElementKind::List:
    case ElementKind::Table:
      if (!value.empty()) e.list->SetText(value);
      return true;
    case ElementKind::Spin: {
      const std::int32_t n = ReadInt(value);
      if (n == kNotANumber) SetError(kErrNoSuchElement);
      else p.SetGaugePosition(e.handle, n);
      return true;
    }
    case ElementKind::Tab: {
      // Every tab of that caption in turn: the last one stays selected.
      for (std::size_t i = 0; i < e.items.size(); ++i)
        if (Upper(e.items[i]) == Upper(value)) p.SetTabIndex(e.handle, static_cast<int>(i));
      return true;
    }
    case ElementKind::Calendar: {
      int year = 0, month = 0, day = 0;
      if (!ParseCalendarDate(value, CurrentSettings().dateSep, year, month, day) || year <= 0 ||
          !p.SetDate(e.handle, year, month, day))
        SetError(kErrBadCommandArg);
      return true;
    }
    case ElementKind::Time: SetError(kErrNoSuchElement); return true;
    default: return false;
  }
}

bool ClearListElement(Element& e, bool selectedOnly) {
  DialogPlatform& p = Dialogs();
  switch (e.kind) {
    case ElementKind::List:
      if (!selectedOnly) e.list->Clear();
      else if (e.list->HasCurrent()) e.list->DeleteCurrent();
      return true;
    case ElementKind::Combo:
      if (e.flags & kElemDropDownList) e.list->Clear();
      else p.SetElementText(e.handle, {});
      return true;
    case ElementKind::Spin: p.SetGaugePosition(e.handle, 0); return true;
    case ElementKind::Calendar: p.SetDate(e.handle, 0, 0, 0); return true;
    case ElementKind::Table:
    case ElementKind::Tab:
    case ElementKind::Time: SetError(kErrNoSuchElement); return true;
    default: return false;
  }
}

bool ListElementText(Element& e, std::string& text) {
  DialogPlatform& p = Dialogs();
  switch (e.kind) {
    case ElementKind::Combo: text = p.ElementText(e.handle); return true;
    case ElementKind::List:
    case ElementKind::Table:
      if (!e.list->HasCurrent()) {
        Rt().okFlag = false;
        text.clear();
      } else {
        text = e.list->CurrentItem();
      }
      return true;
    case ElementKind::Spin: text = IntText(p.GaugePosition(e.handle)); return true;
    case ElementKind::Calendar: {
      int year = 0, month = 0, day = 0;
      p.DateOf(e.handle, year, month, day);
      char buf[48];
      std::snprintf(buf, sizeof buf, "%2d|%2d|%4d", month, day, year);
      text = buf;
      return true;
    }
    case ElementKind::Tab:
    case ElementKind::Time:
      SetError(kErrNoSuchElement);
      text.clear();
      return true;
    default: return false;
  }
}

}  // namespace taluma::dialogs
