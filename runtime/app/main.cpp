// ostrel: the Taluma runtime. Everything it does is decided by the script bound into its own file.

#include <windows.h>
#include <commctrl.h>

#include "win32/StartupWin.h"
#include "win32/Win32Clock.h"
#include "win32/Win32Ui.h"
#include "win32/Win32Registry.h"
#include "win32/Win32WindowQueries.h"
#include "win32/Win32Interaction.h"
#include "win32/Win32Libraries.h"
#include "win32/Win32Processes.h"
#include "win32/Win32Shell.h"
#include "win32/Win32Files.h"
#include "win32/Win32Dialogs.h"
#include "builtins/Builtins.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  // What the script's statements ask of the system goes through one slice per family, each
  // installed here for the whole run.
  taluma::Win32Ui ui;
  taluma::Install(&ui);
  taluma::Win32Clock clock;
  taluma::Install(&clock);
  taluma::Win32Windows windows;
  taluma::Install(&windows);
  taluma::Win32Registry registry;
  taluma::Install(&registry);
  taluma::Win32WindowQueries windowQueries;
  taluma::Install(&windowQueries);
  taluma::Win32Interaction interaction;
  taluma::Install(&interaction);
  taluma::Win32Processes processes;
  taluma::Install(&processes);
  taluma::Win32Libraries libraries;
  taluma::Install(&libraries);
  taluma::Win32Shell shell;
  taluma::Install(&shell);
  taluma::Win32Files files;
  taluma::Install(&files);
  taluma::Win32SystemInfo systemInfo;
  taluma::Install(&systemInfo);
  taluma::Win32Dialogs dialogs;
  taluma::Install(&dialogs);
  taluma::InstallBuiltins();
  return taluma::RunProgram();
}
