// ostrel: the Taluma runtime. Everything it does is decided by the script bound into its own file.

#include <windows.h>
#include <commctrl.h>

#include "StartupWin.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  return taluma::RunProgram();
}
