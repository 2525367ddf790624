// Native libraries: LOADLIB, FREELIB and @LIB for plain exported functions, and EXTERNAL for
// extension libraries whose commands, functions and message events join the language. How script
// text becomes arguments is LibraryArgs; the system side is the library slice.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "builtins/Commands.h"
#include "builtins/Dispatch.h"
#include "builtins/LibraryArgs.h"
#include "dialogs/DialogList.h"
#include "dialogs/ExternalElements.h"
#include "language/Events.h"
#include "language/LibraryPlatform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"
#include "loader/Startup.h"

namespace taluma {
namespace {

struct PlainLibrary {
  std::string name;
  ModuleToken module;
};

struct ExtensionLibrary {
  std::string name;  // upper-cased base name
  ModuleToken module = 0;
  EntryPoint commandProc = 0;
  EntryPoint funcProc = 0;
  EntryPoint statProc = 0;
  bool multiName = false;
};

struct ExternalName {
  std::string name;  // upper-cased
  std::size_t library;
};

// The script's libraries, owned by the runtime: a new run starts with none loaded.
struct LibraryState final : RuntimePart {
  std::vector<PlainLibrary> plain;
  bool plainCreated = false;  // FREELIB and @LIB tell "never loaded" (42) from "not this one" (40)
  std::vector<ExtensionLibrary> extensions;
  std::vector<ExternalName> names;  // searched before script labels, so they hide them
  std::size_t argumentLimit = 0;
  std::intptr_t secondCount = 0;  // recorded, not used
  bool shutDownRegistered = false;
};

LibraryState& Loaded() { return PartOf<LibraryState>(TheRuntime()); }

void RegisterShutDown() {
  LibraryState& st = Loaded();
  if (st.shutDownRegistered) return;
  st.shutDownRegistered = true;
  SetShutDownStep(ShutDownStep::kLibraries, ReleaseLibraries);
}

std::uint64_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// The event callback every extension is given: "NAME" or "NAME|window", posted as it is.
void ExtensionEvent(const char* text) {
  if (!text) return;
  const std::string_view t(text);
  const std::size_t bar = t.find('|');
  // After the bar a dialog's window in decimal: the event goes with that dialog (0 when none has it).
  int dialog = 0;
  if (bar != std::string_view::npos) {
    std::uint64_t window = 0;
    const std::string_view digits = t.substr(bar + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), window);
    if (ec == std::errc() && window != 0) dialog = std::max(0, dialogs::IndexOf(static_cast<DialogWindow>(window)));
  }
  PostEvent(std::string(t.substr(0, bar)), dialog);
}

// Names are kept upper-cased; `name` is compared as it stands, without a copy: every label call asks.
const ExternalName* FindExternal(std::string_view name) {
  for (const ExternalName& n : Loaded().names)
    if (EqualsNoCase(n.name, name)) return &n;
  return nullptr;
}

// "*number.EVENT" with any '!' marking the message handled: goes into the first free hook.
void AddMessageHook(std::string_view spec) {
  const std::size_t dot = spec.find('.');
  if (dot == std::string_view::npos) return;
  const int message = ReadInt(spec.substr(1, dot - 1));
  if (message <= 0 || message == kNotANumber) return;
  std::string event;
  bool handled = false;
  for (const char ch : spec.substr(dot + 1)) {
    if (ch == '!') handled = true;
    else event += ch;
  }
  for (MessageHook& hook : CurrentSettings().msgHooks) {
    if (hook.message != 0) continue;
    hook = {message, Upper(event), handled};
    return;
  }
}

// The block a command or function of `lib` receives: the called name first for a multi-name
// library, then every argument, each NUL-terminated.
std::string BlockStart(const ExtensionLibrary& lib, std::string_view name) {
  std::string block;
  if (lib.multiName) {
    block = Upper(name);
    block += '\0';
  }
  return block;
}

void ApplyStatus(std::int32_t status) {
  TheRuntime().okFlag = status >= 0;
  if (status > 0) SetError(status);
}

void ExtensionCommand(Statement& s) {
  const ExternalName* name = FindExternal(s.word);
  if (!name) {
    SetError(kErrUnknownCommand);
    return;
  }
  const ExtensionLibrary lib = Loaded().extensions[name->library];
  std::string block = BlockStart(lib, s.word);
  const std::size_t count = std::max<std::size_t>(Loaded().argumentLimit, 1);
  for (std::size_t i = 0; i < count; ++i) {
    block += NextArg(s.args);
    block += '\0';
  }
  if (HasError()) return;
  if (!lib.commandProc) {
    SetError(kErrExternalFailed);
    return;
  }
  LibArgSlots slots{};
  slots[0] = Address(block.c_str());
  const NativeCallResult r = Libraries().CallEntry(lib.commandProc, slots, false);
  if (r.faulted) {
    SetError(kErrExternalFailed);
    return;
  }
  ApplyStatus(static_cast<std::int32_t>(static_cast<std::uint32_t>(r.value)));
}

std::string LibFunction(ArgCursor& c) {
  LibraryState& st = Loaded();
  if (!st.plainCreated) {
    SetError(kErrNoLibraryOrFocus);
    return {};
  }
  const std::string library = NextFuncArg(c);
  const std::string function = NextFuncArg(c);
  const LibResultType resultType = ParseLibResultType(NextFuncArgOr("NIL:", c));
  std::vector<LibArg> args;
  for (std::string arg = NextFuncArg(c); !arg.empty(); arg = NextFuncArg(c)) {
    if (args.size() == kMaxLibArgs) {
      SetError(kErrTooManyLibArgs);
      return {};
    }
    args.push_back(ParseLibArg(arg));
  }
  if (HasError()) return {};
  const std::string name = LibraryName(library);
  const auto lib = std::find_if(st.plain.begin(), st.plain.end(), [&](const PlainLibrary& p) { return p.name == name; });
  TheRuntime().okFlag = lib != st.plain.end();
  if (lib == st.plain.end()) {
    SetError(kErrLibNotLoaded);
    return {};
  }
  const EntryPoint entry = Libraries().FindEntry(lib->module, function);
  if (!entry) {
    SetError(kErrLibFunctionNotFound);
    return {};
  }
  LibArgSlots slots{};
  for (std::size_t i = 0; i < args.size(); ++i) slots[i] = LibArgSlot(args[i]);
  const NativeCallResult r = Libraries().CallEntry(entry, slots, resultType == LibResultType::Str);
  if (r.faulted) {
    SetError(kErrLibCallFault);
    return {};
  }
  return LibResultText(resultType, r);
}

constexpr FunctionEntry kLibraryFunctions[] = {
    {.word = "LIB", .handler = LibFunction, .flags = kCallsNative},  // a function of a LOADLIB library
};
static_assert(FunctionRowsMatch(kLibraryFunctions));

}  // namespace

std::span<const FunctionEntry> LibraryFunctions() { return kLibraryFunctions; }

void LoadLibCommand(Statement& s) {
  const std::string arg = RequiredArg(s.args);
  if (HasError()) return;
  LibraryState& st = Loaded();
  st.plainCreated = true;
  RegisterShutDown();
  const std::string name = LibraryName(arg);
  Runtime& rt = TheRuntime();
  if (std::any_of(st.plain.begin(), st.plain.end(), [&](const PlainLibrary& p) { return p.name == name; })) {
    rt.okFlag = false;
    return;
  }
  const ModuleToken module = Libraries().OpenModule(LibraryFile(arg));
  rt.okFlag = module != 0;
  if (module) st.plain.push_back({name, module});
}

void FreeLibCommand(Statement& s) {
  LibraryState& st = Loaded();
  if (!st.plainCreated) {
    SetError(kErrNoLibraryOrFocus);
    return;
  }
  const std::string name = LibraryName(NextArg(s.args));
  const auto lib = std::find_if(st.plain.begin(), st.plain.end(), [&](const PlainLibrary& p) { return p.name == name; });
  TheRuntime().okFlag = lib != st.plain.end();
  if (lib == st.plain.end()) return;
  Libraries().UnloadModule(lib->module);
  st.plain.erase(lib);
}

void ExternalCommand(Statement& s) {
  SetError(kErrExternalNotLoaded);
  const std::string file = NextArg(s.args);
  LibraryState& st = Loaded();
  const std::string base = LibraryName(file);
  if (std::any_of(st.extensions.begin(), st.extensions.end(),
                  [&](const ExtensionLibrary& e) { return e.name == base; })) {
    SetError(0);
    return;
  }
  if (file.empty()) return;
  LibraryPlatform& libs = Libraries();
  ExtensionLibrary lib;
  lib.module = libs.OpenModule(file);
  if (!lib.module) return;
  RegisterShutDown();
  const EntryPoint init = libs.FindEntry(lib.module, "Init");
  if (!init) {
    // Kept loaded, as a library without Init has always been; shut-down cannot reach it.
    return;
  }
  lib.name = base;
  lib.commandProc = libs.FindEntry(lib.module, "CommandProc");
  lib.funcProc = libs.FindEntry(lib.module, "FuncProc");
  lib.statProc = libs.FindEntry(lib.module, "StatProc");

  const std::string parameter = NextArg(s.args);
  // Pointer-sized in/out slots: on entry they carry addresses, which a 32-bit slot cannot hold here.
  std::intptr_t slotA = reinterpret_cast<std::intptr_t>(dialogs::MainDialogWindowVariable());
  std::intptr_t slotB = reinterpret_cast<std::intptr_t>(TheRuntime().program.scriptId.c_str());
  LibArgSlots slots{};
  slots[0] = dialogs::CurrentDialogWindow();  // 0: the application's window
  slots[1] = reinterpret_cast<std::uintptr_t>(&ExtensionEvent);
  slots[2] = Address(parameter.c_str());
  slots[3] = Address(&slotA);
  slots[4] = Address(&slotB);
  const NativeCallResult r = libs.CallEntry(init, slots, true);
  if (r.faulted || r.text.empty()) {
    libs.UnloadModule(lib.module);
    return;  // error 28 stays
  }
  SetError(0);
  const std::size_t index = st.extensions.size();
  lib.multiName = r.text.find('|') != std::string::npos;
  std::size_t from = 0;
  while (from <= r.text.size()) {
    std::size_t bar = r.text.find('|', from);
    if (bar == std::string::npos) bar = r.text.size();
    const std::string_view name = std::string_view(r.text).substr(from, bar - from);
    if (!name.empty()) {
      if (name[0] == '*') AddMessageHook(name);
      // "~WORD" offers the dialog element type WORD: its messages go to this library's entry points.
      else if (name[0] == '~') dialogs::RegisterExternalType({Upper(name.substr(1)), lib.commandProc, lib.funcProc, lib.statProc});
      else st.names.insert(st.names.begin(), {Upper(name), index});
    }
    from = bar + 1;
  }
  if (slotA > 0 && static_cast<std::size_t>(slotA) > st.argumentLimit) st.argumentLimit = static_cast<std::size_t>(slotA);
  if (slotB > st.secondCount) st.secondCount = slotB;
  st.extensions.push_back(std::move(lib));
}

CommandHandler FindExternalCommand(std::string_view word) {
  return FindExternal(word) ? ExtensionCommand : nullptr;
}

bool CallExternalFunction(std::string_view nameInLine, ArgCursor& c, std::string& result) {
  const ExternalName* found = FindExternal(nameInLine);
  if (!found) return false;
  const std::string name(nameInLine);  // reading arguments rewrites the line
  const ExtensionLibrary lib = Loaded().extensions[found->library];
  std::string block = BlockStart(lib, name);
  const std::size_t limit = std::max<std::size_t>(Loaded().argumentLimit, 1);
  for (std::size_t read = 0; read < limit;) {
    block += NextFuncArg(c);
    block += '\0';
    ++read;
    if (c.Current() == ')' || HasError()) break;
  }
  if (HasError()) return true;
  if (!lib.funcProc) {
    SetError(kErrExternalFailed);
    return true;
  }
  LibArgSlots slots{};
  slots[0] = Address(block.c_str());
  const NativeCallResult r = Libraries().CallEntry(lib.funcProc, slots, true);
  if (r.faulted) {
    SetError(kErrExternalFailed);
    return true;
  }
  result = r.text;
  if (lib.statProc) {
    const NativeCallResult status = Libraries().CallEntry(lib.statProc, LibArgSlots{}, false);
    if (status.faulted) {
      SetError(kErrExternalFailed);
      result.clear();
      return true;
    }
    // The text stays whatever the status: a library may explain its failure in it.
    ApplyStatus(static_cast<std::int32_t>(static_cast<std::uint32_t>(status.value)));
  }
  return true;
}

void ReleaseLibraries() {
  LibraryState& st = Loaded();
  for (const PlainLibrary& p : st.plain) Libraries().UnloadModule(p.module);
  for (const ExtensionLibrary& e : st.extensions) Libraries().UnloadModule(e.module);
  dialogs::ClearExternalTypes();
  const bool registered = st.shutDownRegistered;
  st = LibraryState{};
  st.shutDownRegistered = registered;
}

}  // namespace taluma
