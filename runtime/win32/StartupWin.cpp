/*
 * Connects the platform-neutral start-up code to Windows. RunProgram finds the script in the
 * program's own resources and hands it, with the command line, to LoadScript, which gets its
 * system services through a Win32Platform object. ResolveDataFile supplies the file checks for the
 * shared lookup rule.
 */
#include "win32/StartupWin.h"

#include <windows.h>

#include <array>
#include <span>

#include "language/Interpreter.h"
#include "loader/ProgramNames.h"
#include "loader/Startup.h"
#include "language/Runtime.h"
#include "language/Settings.h"

namespace taluma {
namespace {

class Win32Platform final : public StartupPlatform {
 public:
  std::string ModulePath() override {
    std::array<char, MAX_PATH> buf{};  // 260, as the program has always read it
    const DWORD n = GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // On truncation the returned count equals the buffer size, so 259 characters are kept and the
    // place of the terminator is dropped. A failed call returns 0 and gives an empty string.
    return std::string(buf.data(), n < buf.size() ? n : buf.size() - 1);
  }

  // The whole primary-language field: six bits alone would make languages such as 0x4C read as French.
  int UserLanguage() override { return language_ = PRIMARYLANGID(GetUserDefaultLangID()); }

  void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
    UINT type = MB_OK;
    switch (icon) {
      case MessageIcon::kInformation: type |= MB_ICONINFORMATION; break;
      case MessageIcon::kWarning: type |= MB_ICONWARNING; break;
      case MessageIcon::kError: type |= MB_ICONERROR; break;
    }
    MessageBoxA(nullptr, text.c_str(), title.c_str(), type);
  }

  void RunInterpreter(const LineStore& lines, const ProgramIdentity& program,
                      const std::array<std::string, 9>& params) override {
    // Set before InitInterpreter, so that the interpreter starts with the language already in
    // place.
    CurrentSettings().language = language_;
    InitInterpreter(lines, program, params);
  }
  // The taluma:: qualifier is needed: the bare name would find this member and call itself without
  // end.
  int FinalErrorCode() override { return taluma::FinalErrorCode(); }
  int FinalLine() override { return taluma::FinalLine(); }
  int FinalExitValue() override { return taluma::FinalExitValue(); }
  std::string FinalTitle() override { return CurrentSettings().appTitle; }
  // Read from the settings and not from language_, so a change made during the run is seen.
  int FinalLanguage() override { return CurrentSettings().language; }

 private:
  int language_ = 0;
};

}  // namespace

int RunProgram() {
  HRSRC res = FindResourceA(nullptr, "Script", "TEXT");
  HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
  // The pointer refers to the loaded module's own image. It stays valid for the whole run and
  // needs no freeing.
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) {
    // Always English: no script, so no language setting either.
    MessageBoxA(nullptr, "EXE is corrupt", "Taluma", MB_OK | MB_ICONWARNING);
    return kExitCorrupt;
  }
  Win32Platform platform;
  return LoadScript(GetCommandLineA(), std::span(static_cast<const std::uint8_t*>(bytes), SizeofResource(nullptr, res)),
             platform);
}

std::string ResolveDataFile(const std::string& name) {
  auto exists = [](const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    // A directory of the same name does not count as a file.
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
  };
  auto full = [](const std::string& path) {
    std::array<char, MAX_PATH> buf{};
    const DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    // When the buffer is too small the call returns the size it needs, which is not below
    // buf.size(). The path is then used as it was given, as it is on failure.
    return n > 0 && n < buf.size() ? std::string(buf.data(), n) : path;
  };
  return taluma::ResolveDataFile(name, TheRuntime().program.dir, exists, full);
}

}  // namespace taluma
