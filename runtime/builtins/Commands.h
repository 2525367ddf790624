#pragma once
// The built-in command handlers and the keyword tables that select them. Windows-free.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "language/Keywords.h"
#include "language/Statement.h"

namespace taluma {

using CommandRow = KeywordRow<CommandHandler>;

// The packed keyword string for a command word's first character, and that string's rows.
struct CommandTable {
  std::string_view packed;
  std::span<const CommandRow> rows;
};
const std::array<CommandTable, 4>& CommandTables();
const CommandTable& TableFor(char firstUpper);

// The handler of an upper-cased command word, by first occurrence; nullptr when it is no built-in.
CommandHandler FindCommand(std::string_view word);
// The same without extension commands: the answer holds for the whole run.
CommandHandler FindTableCommand(std::string_view word);

// Small commands.
void BeepCommand(Statement&);
void InfoCommand(Statement&);
void WarnCommand(Statement&);
void TitleCommand(Statement&);
void PlayCommand(Statement&);
void RandomCommand(Statement&);
void TraceCommand(Statement&);

// The registry and INI files.
void RegistryCommand(Statement&);
void IniFileCommand(Statement&);
// Processes, windows and the shell.
void RunCommand(Statement&);
void RunHiddenCommand(Statement&);
void RunMaximizedCommand(Statement&);
void RunMinimizedCommand(Statement&);
void ShellCommand(Statement&);
void KillTaskCommand(Statement&);
void ExitWinCommand(Statement&);
void TaskbarCommand(Statement&);
void WindowCommand(Statement&);

// Native libraries.
void LoadLibCommand(Statement&);
void FreeLibCommand(Statement&);
void ExternalCommand(Statement&);
// The handler for a command word an extension library registered; nullptr when none did.
CommandHandler FindExternalCommand(std::string_view word);
// Unloads every library and forgets every name they registered (shut-down, and between tests).
void ReleaseLibraries();

// Shortcuts, clipboard, fonts, icons, help, hot keys and DDE.
void LinkCommand(Statement&);
void ClipboardCommand(Statement&);
void FontCommand(Statement&);
void IcoToBmpCommand(Statement&);
void HtmlHelpCommand(Statement&);
void WinHelpCommand(Statement&);
void HotKeyCommand(Statement&);  // error 22 while no dialog is open
std::string HotKeyName(int id);  // the name a registered hot key was given; empty for none
void DdeCommand(Statement&);     // likewise
// True while DDE LINK holds a conversation open (read by @DDEITEM).
bool DdeLinkOpen();
// Shut-down: the help windows closed and the help library unloaded; the DDE conversation ended.
void CloseHtmlHelp();
void ReleaseDdeLink();
// Files, folders and binary files.
void FileCommand(Statement&);
void DirectoryCommand(Statement&);
void BinfileCommand(Statement&);

// The words each family's commands take, for the vocabulary export (builtins/Vocabulary.h).
std::span<const KeywordFamily> FileKeywordFamilies();
std::span<const KeywordFamily> RegistryKeywordFamilies();
std::span<const KeywordFamily> SystemKeywordFamilies();
std::span<const KeywordFamily> ProcessKeywordFamilies();

}  // namespace taluma
