#pragma once
// Asking the user: message boxes with a choice and the input box. The base answers as a user who
// cancels every box, which is what native tests and the fuzz target need. Windows-free.

#include <string>

namespace taluma {

class InteractionPlatform {
 public:
  virtual ~InteractionPlatform() = default;
  // The system's number of the button chosen (1 OK, 2 Cancel, ... 6 Yes, 7 No); `style` holds the
  // system's message-box flags.
  virtual int ChooseInBox(const std::string& /*text*/, const std::string& /*title*/, unsigned /*style*/) { return 2; }
  // Shows the input box with `text` as the starting text; true (and the text entered) on OK.
  virtual bool InputBox(const std::string& /*title*/, const std::string& /*prompt*/, std::string& /*text*/,
                        bool /*password*/) {
    return false;
  }
};

InteractionPlatform& Interaction();
void Install(InteractionPlatform* slice);

}  // namespace taluma
