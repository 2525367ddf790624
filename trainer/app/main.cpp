#include <windows.h>

#include <string>
#include <vector>

#include "engine/Batch.h"
#include "engine/ScoreCommand.h"
#include "mainform/MainForm.h"
#include "sound/EncoderStart.h"
#include "win/WinHandle.h"

namespace {

// A GUI program has no console of its own. Under Wine its standard handles are the caller's; on
// Windows a program started from a console can attach to that console to be heard.
HANDLE StandardHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return handle;
  static const win::UniqueKernelHandle console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return win::UniqueKernelHandle();
    HANDLE h = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    return win::UniqueKernelHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
  }();
  return console.Get();
}

void WriteTo(HANDLE handle, const std::string& text) {
  if (!handle) return;
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void WriteErrorLine(const std::string& line) { WriteTo(StandardHandle(STD_ERROR_HANDLE), line + "\n"); }

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length < MAX_PATH ? length : 0);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

// --score SENT TYPED: the copy check, printed.
int RunScoreMode(const std::vector<std::string>& args) {
  const batch::ScoreResult result = batch::RunScoreCommand(args);
  if (result.exitStatus != 0) {
    WriteErrorLine(result.error);
    return result.exitStatus;
  }
  WriteTo(StandardHandle(STD_OUTPUT_HANDLE), result.output);
  return 0;
}

int RunBatchMode(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args[0] == "--score") return RunScoreMode(args);
  const batch::BatchResult result = batch::RunBatchCommand(args, ProgramFolder());
  if (!result.error.empty()) WriteErrorLine(result.error);
  if (!result.note.empty()) WriteErrorLine(result.note);
  if (!result.encoderPath.empty()) wave::StartEncoder(result.encoderPath, result.encoderParameters);
  return result.exitStatus;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // Options on the command line: render a test to files without opening the window.
  if (__argc > 1) return RunBatchMode(__argc, __argv);

  return RunMainWindow(instance, show);
}
