// ostrel: the Taluma runtime. Everything it does is decided by the script bound into its own file.

#include <windows.h>
#include <commctrl.h>

#include "win32/StartupWin.h"
#include "win32/Win32CorePlatform.h"
#include "win32/Win32Files.h"
#include "builtins/Builtins.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  // What the script's statements ask of the system goes through this one object.
  taluma::Win32CorePlatform platform;
  taluma::SetPlatform(&platform);
  taluma::Win32Files files(platform);
  taluma::Install(&files);
  taluma::Win32SystemInfo systemInfo;
  taluma::Install(&systemInfo);
  taluma::InstallBuiltins();
  return taluma::RunProgram();
}
