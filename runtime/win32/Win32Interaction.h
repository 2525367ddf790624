#pragma once
// Message boxes with a choice and the input box, on Windows.

#include "language/InteractionPlatform.h"

namespace taluma {

class Win32Interaction final : public InteractionPlatform {
 public:
  int ChooseInBox(const std::string& text, const std::string& title, unsigned style) override;
  bool InputBox(const std::string& title, const std::string& prompt, std::string& text, bool password) override;
};

}  // namespace taluma
