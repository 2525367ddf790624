#pragma once
// What the runtime derives from its own file name and folder. Windows-free.

#include <functional>
#include <string>
#include <string_view>

namespace taluma {

// The program's folder: the path up to and including the last backslash.
std::string ProgramDir(std::string_view fullPath);
// The part after the last backslash.
std::string ProgramFileName(std::string_view fullPath);

// "Software\Norvane\TLM\5.0\UserScripts\" + the file name without its last 4 characters.
std::string ScriptRegistryKey(std::string_view fileName);
// "Program\" + the file name up to its first ".".
std::string IniSectionPrefix(std::string_view fileName);

// Data files named by a script: as given if that exists, else beside the program if that exists,
// else the name unchanged. The file system is reached through the two callbacks.
std::string ResolveDataFile(const std::string& name, const std::string& programDir,
                            const std::function<bool(const std::string&)>& fileExists,
                            const std::function<std::string(const std::string&)>& fullPath);

}  // namespace taluma
