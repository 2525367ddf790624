/*
 * Declares two classes without fields of their own: one mainly lists windows, processes and
 * modules, the other answers questions about a single window, a screen point or the cursor. A
 * WindowId of 0 means that no window was found.
 */
#pragma once
// Other programs' windows, their processes and the mouse, on Windows.

#include "language/WindowQueryPlatform.h"

namespace taluma {

// Every top-level window, and the processes and their modules.
class Win32Windows final : public WindowPlatform {
 public:
  std::vector<WindowInfo> TopLevelWindows() override;
  bool IsWindowHandle(WindowId handle) override;
  WindowId DesktopWindow() override;
  // Adds to out and keeps what it already holds.
  bool Processes(std::vector<ProcessInfo>& out) override;
  bool Modules(std::int64_t processId, std::vector<std::string>& out) override;
};

class Win32WindowQueries final : public WindowQueryPlatform {
 public:
  WindowId ForegroundWindow() override;
  std::string WindowText(WindowId window) override;
  std::string WindowClass(WindowId window) override;
  WindowId RelatedWindow(WindowId window, WindowRelation relation) override;
  WindowId MdiChild(WindowId window, const std::string& title) override;
  WindowId WindowAtPoint(int x, int y) override;
  // showState becomes 1 for normal, 2 for minimised, 3 for maximised.
  bool WindowPlacement(WindowId window, Rect& screen, int& showState) override;
  std::int64_t SendWindowMessage(WindowId window, unsigned message, const MessageParam& w,
                                 const MessageParam& l) override;
  bool CursorPos(int& x, int& y) override;
};

}  // namespace taluma
