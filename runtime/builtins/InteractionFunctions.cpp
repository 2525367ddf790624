// Asking the user and reading what the user did: @ASK, @QUERY, @MSGBOX, @INPUT, the common dialogs
// (@FILEDLG, @DIRDLG, @COLORDLG, @FONTDLG), @CLIPBRD, @MCI, and the data the dialogs keep from their
// last events (@MSGPARAMS, @HOTKEY, @DDEMAC, @DDEITEM).
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "builtins/Commands.h"
#include "builtins/Dispatch.h"
#include "dialogs/DialogList.h"
#include "language/Events.h"
#include "language/InteractionPlatform.h"
#include "language/Keywords.h"
#include "language/Lists.h"
#include "language/Lookups.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/ShellPlatform.h"
#include "language/Values.h"
#include "loader/Messages.h"

namespace taluma {
namespace {

// The system's message-box flags these functions use.
constexpr unsigned kBoxOk = 0x0, kBoxOkCancel = 0x1, kBoxYesNo = 0x4, kBoxQuestion = 0x20;
constexpr int kChoseOk = 1, kChoseYes = 6;

// Boxes and dialogs belong to the dialog the script is working on; with none (0), the application's.
WindowId OwnerWindow() { return dialogs::CurrentDialogWindow(); }

std::string Localised(MessageId id) { return RuntimeMessage(id, CurrentSettings().language); }

// Any result other than Yes gives the empty text. okFlag is left alone, as it is in QueryFunction
// and MsgBoxFunction.
std::string AskFunction(ArgCursor& c) {
  const std::string question = NextFuncArg(c);
  const int chosen =
      Interaction().ChooseInBox(OwnerWindow(), question, CurrentSettings().appTitle, kBoxYesNo | kBoxQuestion);
  return chosen == kChoseYes ? "1" : "";
}

// Differs from AskFunction in its buttons and so in the answer it compares with. The pair must
// change together, since a box with OK and Cancel never returns Yes.
std::string QueryFunction(ArgCursor& c) {
  const std::string question = NextFuncArg(c);
  const int chosen =
      Interaction().ChooseInBox(OwnerWindow(), question, CurrentSettings().appTitle, kBoxOkCancel | kBoxQuestion);
  return chosen == kChoseOk ? "1" : "";
}

std::string MsgBoxFunction(ArgCursor& c) {
  const std::string text = NextFuncArg(c);
  const std::string title = NextFuncArgOr(CurrentSettings().appTitle, c);
  const std::string styleArg = NextFuncArg(c);
  // An empty style is OK and Cancel; below 1 (or no number) the plain OK box.
  const std::int32_t style = Trimmed(styleArg).empty() ? 1 : ReadInt(Trimmed(styleArg));
  // The number goes to the system as flag bits, so styles add up: 4 shows Yes and No, and 36 (4 +
  // 32) adds the question mark. The result is the number of the chosen button.
  const unsigned flags = style == kNotANumber || style < 1 ? kBoxOk : static_cast<unsigned>(style);
  return IntText(Interaction().ChooseInBox(OwnerWindow(), text, title, flags));
}

// Takes all its arguments before it checks the prompt; a missing prompt is an error and shows no
// box.
std::string InputFunction(ArgCursor& c) {
  const std::string prompt = NextFuncArg(c);
  std::string text = NextFuncArg(c);
  const bool password = Upper(Trimmed(NextFuncArg(c))) == "PASSWORD";
  if (prompt.empty()) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  // `text` is both the initial entry and the place for the answer, so the original is kept aside
  // and returned if the box is cancelled.
  const std::string fallback = text;
  TheRuntime().okFlag = Interaction().InputBox(OwnerWindow(), CurrentSettings().appTitle, prompt, text, password,
                                       Localised(MessageId::kCancel));
  return TheRuntime().okFlag ? text : fallback;
}

// "*.txt" stands for "TXT files (*.txt)|*.txt"; anything else is description|pattern pairs already.
std::string ExpandFilter(const std::string& filter) {
  if (filter.empty()) return Localised(MessageId::kAllFiles);
  // Searching backwards from position 0 tests only the start of the text.
  if (filter.rfind("*.", 0) != 0) return filter;
  // The description uses at most three characters after "*.": "*.html" becomes "HTM files
  // (*.html)|*.html".
  return Upper(filter.substr(2, 3)) + " files (" + filter + ")|" + filter;
}

// The arguments are read in the order filter, title, file name, mode, and every read moves the
// cursor, so the assignments must not be rearranged. Without MULTI or SAVE the dialog opens a
// single file.
std::string FileDlgFunction(ArgCursor& c) {
  FileDialogRequest rq;
  rq.filter = ExpandFilter(NextFuncArg(c));
  rq.title = NextFuncArg(c);
  rq.fileName = NextFuncArg(c);
  constexpr PackedWords kModes{"MULTISAVE"};
  switch (kModes.Find(Upper(NextFuncArg(c)))) {
    case kModes["MULTI"]: rq.multiSelect = true; break;
    case kModes["SAVE"]: rq.save = true; break;
    default: break;
  }
  rq.owner = OwnerWindow();
  std::string chosen;
  TheRuntime().okFlag = Interaction().FileDialog(rq, chosen);
  return TheRuntime().okFlag ? chosen : std::string();
}

std::string DirDlgFunction(ArgCursor& c) {
  FolderDialogRequest rq;
  rq.title = NextFuncArgOr(Localised(MessageId::kSelectFolder), c);
  rq.folder = NextFuncArg(c);
  // Any text at all in the third argument turns the button on, even "0".
  rq.newFolderButton = !NextFuncArg(c).empty();
  rq.newFolderCaption = Localised(MessageId::kNewFolder);
  rq.owner = OwnerWindow();
  // rq.folder goes in as the starting folder and comes back as the choice. That is why a cancelled
  // dialog returns an explicit empty text and not this field.
  TheRuntime().okFlag = Interaction().FolderDialog(rq);
  return TheRuntime().okFlag ? rq.folder : std::string();
}

// The colours with a standard name, in the system's blue-green-red order.
struct NamedColour {
  std::int64_t value;
  const char* name;
};
constexpr std::array<NamedColour, 16> kNamedColours = {{
    {0x000000, "Black"},  {0x000080, "Maroon"}, {0x008000, "Green"}, {0x008080, "Olive"},
    {0x800000, "Navy"},   {0x800080, "Purple"}, {0x808000, "Teal"},  {0x808080, "Gray"},
    {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},    {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},   {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"}, {0xFFFFFF, "White"},
}};

// Finds exact matches only and returns null for any other colour, so callers must test the result.
const char* StandardName(std::int64_t colour) {
  for (const NamedColour& n : kNamedColours)
    if (n.value == colour) return n.name;
  return nullptr;
}

// `digits` is a minimum width: shorter numbers are padded with zeros, longer ones are not cut. It
// must stay below 16 to fit the buffer with its closing NUL.
std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

unsigned Red(std::int64_t c) { return static_cast<unsigned>(c & 0xFF); }
unsigned Green(std::int64_t c) { return static_cast<unsigned>((c >> 8) & 0xFF); }
unsigned Blue(std::int64_t c) { return static_cast<unsigned>((c >> 16) & 0xFF); }
// Turns the system's order round into red, green, blue: 0x102030 has red in its lowest byte and
// gives "302010".
std::string WebDigits(std::int64_t c) { return Hex(Red(c) << 16 | Green(c) << 8 | Blue(c), 6); }

// The display setting chooses the form. For red, 0x0000FF, HEXONLY gives "$000000FF", RGBONLY
// "255|0|0" and WEBONLY "#FF0000"; any other setting gives "RED". A colour without a name, such as
// 0x0000FE, then gives "FE0000", without the '#'.
std::string ColourResult(std::int64_t colour) {
  const std::string& form = CurrentSettings().colorDisplayMode;
  // Built by appending: a literal plus a temporary string trips a false overlap warning of GCC 12.
  std::string out;
  if (form == "HEXONLY") return out.append("$").append(Hex(static_cast<unsigned>(colour), 8));
  if (form == "RGBONLY")
    return out.append(IntText(Red(colour))).append("|").append(IntText(Green(colour))).append("|").append(
        IntText(Blue(colour)));
  if (form == "WEBONLY") return out.append("#").append(WebDigits(colour));
  const char* name = StandardName(colour);
  return name ? Upper(name) : WebDigits(colour);
}

// Item i of a custom-colour list goes to this slot of the dialog, and comes back from it.
std::size_t CustomSlot(std::size_t item) { return item % 2 == 0 ? 8 + item / 2 : (item - 1) / 2; }

// The colour dialog of a script dialog lives from its first use until a colour is confirmed: a
// cancelled dialog opens again as it was left.
struct KeptColourDialog {
  WindowId owner = 0;
  ColourDialogRequest request;
};
// Holds the kept dialog as part of the runtime instead of in a global variable.
struct KeptColourPart final : RuntimePart {
  std::optional<KeptColourDialog> kept;
};
// Returns a reference to the stored optional, so that emplace and reset in ColorDlgFunction act on
// the kept state itself.
std::optional<KeptColourDialog>& KeptColour() { return PartOf<KeptColourPart>(TheRuntime()).kept; }

// Starts from the kept request, lays the arguments over it and runs the dialog. Only a confirmed
// dialog writes to the script's list and drops the kept request.
std::string ColorDlgFunction(ArgCursor& c) {
  const std::string colourArg = NextFuncArg(c);
  const std::string listArg = NextFuncArg(c);
  const WindowId owner = OwnerWindow();
  std::optional<KeptColourDialog>& kept = KeptColour();
  // A kept request serves only the window it was made for. For another owner it is replaced by a
  // new one whose custom slots all hold -1, meaning no colour.
  if (!kept || kept->owner != owner) {
    kept.emplace();
    kept->owner = owner;
    kept->request.custom.fill(-1);
  }
  ColourDialogRequest& rq = kept->request;
  rq.owner = owner;
  if (!colourArg.empty()) {
    // Text that gives no colour between 0 and 0xFFFFFF leaves the kept colour in force.
    const std::int64_t colour = ColourFromText(colourArg);
    if (colour >= 0 && colour <= 0xFFFFFF) rq.colour = colour;
  }
  ListAccess* list = listArg.empty() ? nullptr : ResolveList(listArg).list;
  if (list) {
    // A list shorter than the number of slots leaves the remaining slots as the kept request has
    // them.
    for (std::size_t i = 0; i < list->Count() && i < kCustomColourSlots; ++i) {
      const std::int64_t colour = ColourFromText(Trimmed(list->Item(i)));
      // An item that is no valid colour still uses up its slot, as -1, so the items after it keep
      // their places.
      rq.custom[CustomSlot(i)] = colour >= 0 && colour <= 0xFFFFFF ? colour : -1;
    }
  }
  const std::string& mode = CurrentSettings().colorCustomMode;
  rq.mode = mode == "CUSTOM" ? CustomColourMode::Full : mode == "NOCUSTOM" ? CustomColourMode::None
                                                                             : CustomColourMode::Auto;
  // Leaving here keeps the request for the next call and the script's list unchanged.
  if (!Interaction().ColourDialog(rq)) {
    TheRuntime().okFlag = false;
    return {};
  }
  TheRuntime().okFlag = true;
  if (list) {
    // The list is emptied and rebuilt from the slots. Slots without a colour are skipped, so the
    // new list has no gaps and an item may move up.
    list->Clear();
    for (std::size_t i = 0; i < kCustomColourSlots; ++i) {
      const std::int64_t colour = rq.custom[CustomSlot(i)];
      if (colour >= 0 && colour <= 0xFFFFFF) list->Add(WebDigits(colour));
    }
  }
  // Must come before the reset: `rq` refers into `kept` and is no longer valid afterwards.
  const std::string result = ColourResult(rq.colour);
  kept.reset();
  return result;
}

constexpr unsigned kFontEffects = 1u << 2;

// Arguments are name, size, style letters and colour, read in that order. The answer has the same
// order, but with the colour only if the effects flag is set.
std::string FontDlgFunction(ArgCursor& c) {
  FontDialogRequest rq;
  rq.font.name = NextFuncArgOr("Arial", c);
  const std::int32_t size = ReadInt(Trimmed(NextFuncArg(c)));
  // A size below 6, or one that is no number, becomes 8; 6 itself is kept.
  rq.font.size = size == kNotANumber || size < 6 ? 8 : size;
  // The style argument is taken once, in the loop header, which leaves the cursor at the colour
  // for the line after the loop.
  for (char letter : NextFuncArg(c)) {
    switch (UpperAscii(letter)) {
      case 'B': rq.font.bold = true; break;
      case 'I': rq.font.italic = true; break;
      case 'U': rq.font.underline = true; break;
      case 'S': rq.font.strikeOut = true; break;
      default: break;
    }
  }
  const std::int64_t colour = ColourFromText(NextFuncArg(c));
  if (colour >= 0) rq.font.colour = colour;
  const Settings& s = CurrentSettings();
  rq.options = s.fontDlgFlags;
  rq.minSize = s.fontMinSize;
  rq.maxSize = s.fontMaxSize;
  rq.owner = OwnerWindow();
  if (!Interaction().FontDialog(rq)) {
    TheRuntime().okFlag = false;
    return {};
  }
  TheRuntime().okFlag = true;
  const FontChoice& f = rq.font;
  // The letters always come out in the order B, I, U, S, whatever order the script used.
  std::string styles;
  if (f.bold) styles += 'B';
  if (f.italic) styles += 'I';
  if (f.underline) styles += 'U';
  if (f.strikeOut) styles += 'S';
  std::string out = f.name + s.fieldSep + IntText(f.size) + s.fieldSep + styles;
  if (s.fontDlgFlags & kFontEffects) {
    // The colour's name as the component library writes it ("clRed", "$00BBGGRR"), less two characters.
    const char* name = StandardName(f.colour);
    // An unnamed colour has eight digits less the first one: 0x0000FE gives "000000FE" and then
    // "00000FE".
    out += s.fieldSep + (name ? Upper(name) : Hex(static_cast<unsigned>(f.colour), 8).substr(1));
  }
  return out;
}

std::string ClipbrdFunction(ArgCursor& c) {
  // The argument is not used, but taking it moves the cursor past it.
  NextFuncArg(c);
  std::string text;
  return Ui().ClipboardText(text) ? text : std::string();
}

std::string MciFunction(ArgCursor& c) {
  const std::string command = NextFuncArg(c);
  if (command.empty()) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  std::string reply;
  // A failed command clears okFlag, yet the reply is still returned, cut at its first NUL. Success
  // does not set the flag.
  if (!Interaction().SendMci(command, reply)) TheRuntime().okFlag = false;
  return reply.substr(0, reply.find('\0'));
}

std::string MsgParamsFunction(ArgCursor& c) {
  const std::string letters = NextFuncArgOr("WL", c);
  const MessageParams params = LastMessageParams();
  std::string out;
  // Only W and L add a value, in the order given and as often as given: "LXW" gives `value`, the
  // separator and `data`. The flag puts separators only between values.
  bool first = true;
  for (char letter : letters) {
    const char u = UpperAscii(letter);
    if (u != 'W' && u != 'L') continue;
    if (!first) out += CurrentSettings().fieldSep;
    out += IntText(static_cast<long long>(u == 'W' ? params.data : params.value));
    first = false;
  }
  return out;
}

std::string HotKeyFunction(ArgCursor& c) {
  NextFuncArg(c);
  std::string name;
  // Swapping with an empty string reads and clears in one step, so the same hot key is reported
  // once and a second call gives the empty text.
  name.swap(TheRuntime().dialogInput.lastHotKey);
  return name;
}

std::string DdeMacFunction(ArgCursor& c) {
  NextFuncArg(c);
  std::string macro;
  // Cleared by reading, in the same way as the last hot key.
  macro.swap(TheRuntime().dialogInput.lastDdeMacro);
  return macro;
}

std::string DdeItemFunction(ArgCursor& c) {
  const std::string item = NextFuncArg(c);
  std::string data;
  // The link test comes first, so no request is sent without an open link; either failure clears
  // okFlag and gives the empty text.
  TheRuntime().okFlag = DdeLinkOpen() && Shell().DdeRequest(item, data);
  return TheRuntime().okFlag ? std::string(Trimmed(data)) : std::string();
}

constexpr FunctionEntry kInteractionFunctions[] = {
    {"ASK", AskFunction},
    {"QUERY", QueryFunction},
    {"MSGBOX", MsgBoxFunction},
    {"INPUT", InputFunction},
    {.word = "FILEDLG", .handler = FileDlgFunction, .flags = kNeedsDialog},
    {.word = "DIRDLG", .handler = DirDlgFunction, .flags = kNeedsDialog},
    {.word = "COLORDLG", .handler = ColorDlgFunction, .flags = kNeedsDialog},
    {.word = "FONTDLG", .handler = FontDlgFunction, .flags = kNeedsDialog},
    {"CLIPBRD", ClipbrdFunction},
    {"MCI", MciFunction},
    {"MSGPARAMS", MsgParamsFunction},
    {"HOTKEY", HotKeyFunction},
    {"DDEMAC", DdeMacFunction},
    {.word = "DDEITEM", .handler = DdeItemFunction, .flags = kNeedsDialog},
};
static_assert(FunctionRowsMatch(kInteractionFunctions));

}  // namespace

std::span<const FunctionEntry> InteractionFunctions() { return kInteractionFunctions; }

}  // namespace taluma
