#pragma once
// What the window functions ask about other programs' windows and the mouse. The base answers that
// there is no window, which is what native tests and the fuzz target need. Windows-free.

#include <cstdint>
#include <string>

#include "language/Platform.h"

namespace taluma {

enum class WindowRelation { Child, Owner, First, Last, Prev, Next };

// A message parameter: an integer, or text passed as the address of a private copy.
struct MessageParam {
  bool isText = false;
  std::int64_t value = 0;
  std::string text;
};

class WindowQueryPlatform {
 public:
  virtual ~WindowQueryPlatform() = default;
  virtual WindowId ForegroundWindow() { return 0; }
  virtual std::string WindowText(WindowId /*window*/) { return {}; }
  virtual std::string WindowClass(WindowId /*window*/) { return {}; }
  virtual WindowId RelatedWindow(WindowId /*window*/, WindowRelation) { return 0; }
  // The child of the window's MDI client whose title is exactly `title`.
  virtual WindowId MdiChild(WindowId /*window*/, const std::string& /*title*/) { return 0; }
  virtual WindowId WindowAtPoint(int /*x*/, int /*y*/) { return 0; }
  // Screen rectangle and show state (1 normal, 2 minimised, 3 maximised).
  virtual bool WindowPlacement(WindowId /*window*/, Rect& /*screen*/, int& /*showState*/) { return false; }
  virtual std::int64_t SendWindowMessage(WindowId /*window*/, unsigned /*message*/, const MessageParam& /*w*/,
                                         const MessageParam& /*l*/) {
    return 0;
  }
  virtual bool CursorPos(int& /*x*/, int& /*y*/) { return false; }
};

WindowQueryPlatform& WindowQueries();
void Install(WindowQueryPlatform* slice);

}  // namespace taluma
