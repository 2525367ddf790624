/*
 * Splits the program's path and derives lookup names from it by plain string cuts. Only a
 * backslash separates, so a path without one is all file name and has an empty folder.
 */
#include "loader/ProgramNames.h"

namespace taluma {

std::string ProgramDir(std::string_view fullPath) {
  const std::size_t slash = fullPath.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(fullPath.substr(0, slash + 1));
}

std::string ProgramFileName(std::string_view fullPath) {
  const std::size_t slash = fullPath.rfind('\\');
  return std::string(slash == std::string_view::npos ? fullPath : fullPath.substr(slash + 1));
}

std::string ScriptRegistryKey(std::string_view fileName) {
  // Cuts four characters whatever they are: "setup.exe" leaves "setup", and a name of four or
  // fewer leaves the bare prefix.
  const std::size_t keep = fileName.size() > 4 ? fileName.size() - 4 : 0;
  return "Software\\Norvane\\TLM\\5.0\\UserScripts\\" + std::string(fileName.substr(0, keep));
}

std::string IniSectionPrefix(std::string_view fileName) {
  // Without a dot, find gives npos and the whole name stays; "my.tool.exe" gives "my".
  return "Program\\" + std::string(fileName.substr(0, fileName.find('.')));
}

std::string ResolveDataFile(const std::string& name, const std::string& programDir,
                            const std::function<bool(const std::string&)>& fileExists,
                            const std::function<std::string(const std::string&)>& fullPath) {
  if (fileExists(name)) return fullPath(name);
  // Plain concatenation: programDir must end in its backslash, as ProgramDir returns it.
  if (const std::string beside = programDir + name; fileExists(beside)) return beside;
  return name;
}

}  // namespace taluma
