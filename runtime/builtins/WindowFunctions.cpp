// The window functions: other programs' windows found, described and sent messages, and the mouse.
#include <cstdint>

#include "builtins/Dispatch.h"
#include "language/DialogInput.h"
#include "language/Keywords.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"
#include "language/WindowQueryPlatform.h"

namespace taluma {
namespace {

// Fields of a window by letter: C class, I "%handle", N title; another letter repeats the field
// before it. Each field ends at its first NUL.
std::string WindowFields(WindowId window, std::string_view letters) {
  // Covers a window that was not found and a missing foreground window, so callers pass their
  // result straight in.
  if (window == 0) return {};
  WindowQueryPlatform& q = WindowQueries();
  std::string out, field;
  bool first = true;
  for (char letter : letters) {
    switch (UpperAscii(letter)) {
      // At most 127 characters of the class name are kept.
      case 'C': field = q.WindowClass(window).substr(0, 127); break;
      case 'I': field = WindowRefText(window); break;
      case 'N': field = q.WindowText(window); break;
      // "CX" therefore gives the class twice. When the very first letter is unknown, the field is
      // still empty and an empty one is added.
      default: break;  // the previous field again
    }
    // Without a NUL, find returns npos and substr keeps the whole field.
    field = field.substr(0, field.find('\0'));
    // Depends on a flag and not on out being empty, so an empty title still holds its place: "NC"
    // then gives a separator followed by the class.
    if (!first) out += CurrentSettings().fieldSep;
    out += field;
    first = false;
  }
  return out;
}

std::string WinExistsFunction(ArgCursor& c) {
  const std::string ref = NextFuncArg(c);
  const std::string child = NextFuncArg(c);
  WindowId window = FindWindowRef(ref);
  // Looked up just inside a window that was found. The result is then the child's reference, or
  // nothing when there is no such child, and not the parent's.
  if (window != 0 && !child.empty()) window = WindowQueries().MdiChild(window, child);
  return window ? WindowRefText(window) : std::string();
}

std::string WinActiveFunction(ArgCursor& c) {
  const std::string letters = NextFuncArgOr("N", c);
  return WindowFields(WindowQueries().ForegroundWindow(), letters);
}

std::string WinTextFunction(ArgCursor& c) { return WindowFields(FindWindowRef(NextFuncArg(c)), "N"); }
std::string WinClassFunction(ArgCursor& c) { return WindowFields(FindWindowRef(NextFuncArg(c)), "C"); }

std::string WindowFunction(ArgCursor& c) {
  // Starts are CHILD 1, OWNER 6, FIRST 11, LAST 16, PREV 20 and NEXT 24. "LA" selects LAST, but
  // "L" is first met at 4, inside CHILD, and is refused.
  constexpr PackedWords kRelations{"CHILDOWNERFIRSTLASTPREVNEXT"};
  const WindowId window = FindWindowRef(NextFuncArg(c));
  const std::string word = Upper(Trimmed(NextFuncArg(c)));
  WindowRelation relation;
  // An empty word becomes 0, which no relation has, so it ends in the error. The other cases set
  // relation before the switch is left.
  switch (word.empty() ? 0 : kRelations.Find(word)) {
    case kRelations["CHILD"]: relation = WindowRelation::Child; break;
    case kRelations["OWNER"]: relation = WindowRelation::Owner; break;
    case kRelations["FIRST"]: relation = WindowRelation::First; break;
    case kRelations["LAST"]: relation = WindowRelation::Last; break;
    case kRelations["PREV"]: relation = WindowRelation::Prev; break;
    case kRelations["NEXT"]: relation = WindowRelation::Next; break;
    default:
      SetError(kErrBadFunctionArg);
      return {};
  }
  // Tested after the relation, so a wrong word is an error even when the window does not exist.
  if (window == 0) return {};
  const WindowId related = WindowQueries().RelatedWindow(window, relation);
  return related ? WindowRefText(related) : std::string();
}

std::string WinAtPointFunction(ArgCursor& c) {
  // Both coordinates are read before either is judged, so a bad first one does not leave the
  // second unread.
  const std::int32_t x = ReadInt(Trimmed(NextFuncArg(c)));
  const std::int32_t y = ReadInt(Trimmed(NextFuncArg(c)));
  if (x == kNotANumber || y == kNotANumber) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  const WindowId window = WindowQueries().WindowAtPoint(x, y);
  return window ? WindowRefText(window) : std::string();
}

std::string WinPosFunction(ArgCursor& c) {
  const WindowId window = FindWindowRef(NextFuncArg(c));
  const std::string letters = NextFuncArg(c);
  Rect r;
  int show = 0;
  // A missing window is an everyday answer here: it clears the ok flag and raises no error.
  if (window == 0 || !WindowQueries().WindowPlacement(window, r, show)) {
    TheRuntime().okFlag = false;
    return {};
  }
  std::string out;
  bool any = false;
  for (char letter : letters) {
    long long v;
    switch (UpperAscii(letter)) {
      case 'L': v = r.left; break;
      case 'T': v = r.top; break;
      // Sizes are differences of edges: left 100 and right 420 give 320.
      case 'W': v = r.right - r.left; break;
      case 'H': v = r.bottom - r.top; break;
      case 'S': v = show; break;
      default:
        // An unknown letter stops the work. The fields gathered so far are still returned, and the
        // flag tells whether there were some.
        SetError(kErrBadFunctionArg);
        TheRuntime().okFlag = any;
        return out;
    }
    // The flag doubles as the separator test: it is false just before the first field.
    if (any) out += CurrentSettings().fieldSep;
    out += IntText(v);
    any = true;
  }
  // Without letters no field is made, so the flag ends up false.
  TheRuntime().okFlag = any;
  return out;
}

MessageParam ParamFrom(const std::string& text) {
  MessageParam p;
  const char first = text.empty() ? '\0' : text[0];
  // The first character alone decides between number and text. "12abc" counts as a number and
  // becomes 0 if it cannot be read, while a leading blank makes " 5" a text.
  if (first == '$' || first == '-' || (first >= '0' && first <= '9')) {
    const std::int32_t v = ReadInt(text);
    p.value = v == kNotANumber ? 0 : v;
  } else {
    p.isText = true;
    p.text = text;
  }
  return p;
}

std::string SendMsgFunction(ArgCursor& c) {
  const WindowId window = FindWindowRef(NextFuncArg(c));
  const std::int32_t message = ReadInt(Trimmed(NextFuncArg(c)));
  // Both parameters are read before the checks, so the cursor passes the four arguments whatever
  // the outcome.
  const std::string w = NextFuncArg(c);
  const std::string l = NextFuncArg(c);
  // Refusing zero and negative numbers also keeps the cast to unsigned below from changing the
  // value.
  if (message == kNotANumber || message <= 0) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  if (window == 0) return {};
  return IntText(WindowQueries().SendWindowMessage(window, static_cast<unsigned>(message), ParamFrom(w), ParamFrom(l)));
}

std::string MousePosFunction(ArgCursor& c) {
  const std::string letters = NextFuncArgOr("XY", c);
  int x = 0, y = 0;
  WindowQueries().CursorPos(x, y);
  std::string out;
  for (char letter : letters) {
    const char u = UpperAscii(letter);
    // Other letters are skipped silently, so "X-Y" gives the same result as "XY".
    if (u != 'X' && u != 'Y') continue;
    // A field is a number and so not empty, which makes an empty out a sure sign that none has
    // been added yet.
    if (!out.empty()) out += CurrentSettings().fieldSep;
    out += IntText(u == 'X' ? x : y);
  }
  return out;
}

// The buttons held down over a script dialog, as the dialogs recorded them.
std::string MouseDownFunction(ArgCursor& c) {
  const std::string letters = NextFuncArgOr("L", c);
  const DialogInput& in = TheRuntime().dialogInput;
  std::string out;
  for (char letter : letters) {
    const char u = UpperAscii(letter);
    // The answer is made of the letters themselves, without separators: asked for "LMR" with left
    // and right held, it gives "LR", and with none held an empty text.
    if ((u == 'L' && in.leftDown) || (u == 'M' && in.middleDown) || (u == 'R' && in.rightDown)) out += u;
  }
  return out;
}

// The last element click: B its button, X and Y its point, R (with four more arguments top, left,
// bottom, right) "1" when the point lies in that rectangle, edges included.
std::string ClickFunction(ArgCursor& c) {
  const std::string letters = NextFuncArgOr("XY", c);
  const ClickInfo& click = TheRuntime().dialogInput.lastClick;
  std::string out;
  bool first = true;
  // Uses a flag for the first field because the button text may be empty and must still be
  // followed by a separator.
  auto add = [&](const std::string& field) {
    if (!first) out += CurrentSettings().fieldSep;
    out += field;
    first = false;
  };
  for (char letter : letters) {
    switch (UpperAscii(letter)) {
      case 'B': add(click.button); break;
      case 'X': add(IntText(click.x)); break;
      case 'Y': add(IntText(click.y)); break;
      case 'R': {
        // The edges are taken from the cursor when the letter is met, so each R in the letters
        // uses up four more arguments.
        std::int32_t edge[4];  // top, left, bottom, right
        bool numbers = true;
        for (std::int32_t& e : edge) {
          e = ReadInt(Trimmed(NextFuncArg(c)));
          // The loop goes on after a bad edge, so a later R starts at its own four arguments.
          numbers = numbers && e != kNotANumber;
        }
        // With edges 10, 20, 50, 80 the point x 20, y 10 is still inside. A point outside, or an
        // edge that is not a number, adds no field at all, not even an empty one.
        if (numbers && click.y >= edge[0] && click.x >= edge[1] && click.y <= edge[2] && click.x <= edge[3]) add("1");
        break;
      }
      default: break;
    }
  }
  return out;
}

constexpr FunctionEntry kWindowFunctions[] = {
    {"WINEXISTS", WinExistsFunction},   {"WINPOS", WinPosFunction},
    {"WINACTIVE", WinActiveFunction},   {"WINTEXT", WinTextFunction},
    {"WINCLASS", WinClassFunction},     {"WINDOW", WindowFunction},
    {"WINATPOINT", WinAtPointFunction}, {"SENDMSG", SendMsgFunction},
    {"MOUSEPOS", MousePosFunction},     {"MOUSEDOWN", MouseDownFunction},
    {"CLICK", ClickFunction},
};
// Stops the build when the rows above do not pass the check, before a wrong table can be used.
static_assert(FunctionRowsMatch(kWindowFunctions));

}  // namespace

std::span<const FunctionEntry> WindowFunctions() { return kWindowFunctions; }

}  // namespace taluma
