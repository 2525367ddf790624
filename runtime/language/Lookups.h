#pragma once
// The lookups every command and function family shares: registry roots, colours, hot-key texts,
// window references, processes and the screen's work area. Windows-free: the system is reached
// through the platform interface, and registry roots are the system's predefined key values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/Platform.h"

namespace taluma {

inline constexpr std::int64_t kHkeyClassesRoot = 0x80000000LL;
inline constexpr std::int64_t kHkeyCurrentUser = 0x80000001LL;
inline constexpr std::int64_t kHkeyLocalMachine = 0x80000002LL;
inline constexpr std::int64_t kHkeyUsers = 0x80000003LL;
inline constexpr std::int64_t kHkeyDynData = 0x80000006LL;

// The root words and their packed string, for the vocabulary export.
std::vector<std::string_view> RegistryRootWords();
std::string_view RegistryRootKeywords();
// The root a keyword names, or -1. Only DEFAULT (the script's own key) leaves a path prefix set.
std::int64_t RegistryRoot(std::string_view keyword);
// `path` under the prefix DEFAULT set, or unchanged.
std::string RegistryPath(const std::string& path);
// A string value under the script's key (or its subkey); empty when absent.
std::string ReadScriptValue(const std::string& subkey, const std::string& name);

// A colour in blue-green-red order, a system colour reference (0x80000000 | index), or -1.
std::int64_t ColourFromText(std::string_view text);
inline constexpr std::int64_t kSysColourBtnFace = 0x80000000LL | 15;
inline constexpr std::int64_t kSysColourWindowText = 0x80000000LL | 8;

// A 16-bit shortcut: key code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
std::uint16_t ShortcutFromText(std::string_view text);
// The text of a shortcut as a menu shows it, parts in the order Shift, Ctrl, Alt, key
// ("Shift+Ctrl+F5").
std::string TextFromShortcut(std::uint16_t shortcut);

// The window a reference names (title, "#class", "%handle", "~element", DESKTOP), or 0. An empty or
// bare-prefix reference sets error 14.
WindowId FindWindowRef(std::string_view text);
// "%" + decimal handle, the form the families write and FindWindowRef reads back.
std::string WindowRefText(WindowId handle);

// One line per process from the field letters (I id, N name), joined by the field separator; the
// OK flag tells whether the processes could be listed.
std::vector<std::string> ProcessList(std::string_view fields);
// Full paths of the modules of a process; the OK flag tells whether it could be opened.
std::vector<std::string> ModuleList(std::int64_t processId);

Rect WorkArea();

}  // namespace taluma
