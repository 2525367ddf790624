#include <windows.h>

#include <string>
#include <vector>

#include "engine/Batch.h"
#include "mainform/MainForm.h"
#include "sound/EncoderStart.h"

namespace {

// A GUI program has no console of its own. Under Wine its standard handles are the caller's; on
// Windows a program started from a console can attach to that console to be heard.
HANDLE ErrorHandle() {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return handle;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return nullptr;
  handle = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

void WriteErrorLine(const std::string& line) {
  HANDLE handle = ErrorHandle();
  if (!handle) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length < MAX_PATH ? length : 0);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

int RunBatchMode(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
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
