#pragma once
// The copy check window: the learner types what was heard (while the test plays, or after it) and
// asks for the check; the result, the two texts one above the other with every error marked and the
// score, is plain text in a read-only box, so a screen reader reads it as it stands.
#include <windows.h>

#include <functional>
#include <string>

#include "win/Controls.h"
#include "win/Form.h"

namespace mainform {

class CopyCheckForm : public win::Form {
 public:
  // check(typed) gives the result text to show.
  explicit CopyCheckForm(std::function<std::string(const std::string&)> check);
  ~CopyCheckForm() override;

  // Creates the window if need be, shows it and puts the caret in the copy.
  void Open(HWND owner);
  // A new test has started: the copy and the result are cleared.
  void NewTest();

 protected:
  void OnCreate() override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Check();

  std::function<std::string(const std::string&)> check_;
  win::Label typedLabel_, resultLabel_;
  win::EditBox typed_;
  win::Button checkButton_, closeButton_;
  win::TextWindow result_;
  win::UniqueGdiObject courier_;
};

}  // namespace mainform
