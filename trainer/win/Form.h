#pragma once
// A top-level window of the trainer's own beside the main one: a window class per kind, one window
// procedure (BoundWindowProc) that binds `this`.
// Dialog keys (Tab, Enter, Esc, mnemonics) work as in a dialog box: the message loop hands the
// window's messages to IsDialogMessage, and the form's own shortcuts before that.
#include <windows.h>

#include <string>

#include "WinHandle.h"

namespace win {

class Form {
 public:
  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  // Destroys the window if it still stands; a derived form calls Destroy() in its own destructor,
  // so that its OnDestroy still finds its members.
  virtual ~Form();
  void Destroy();

  // Registers `className` if needed and creates the window, owned by `owner` (it stays above it and
  // goes with it), with a fixed border and the given client size, not yet shown. False when the
  // system refuses.
  bool Create(HWND owner, const char* className, const std::string& title, int clientWidth, int clientHeight);
  HWND Handle() const { return hwnd_; }
  bool IsOpen() const { return hwnd_ != nullptr; }
  // Shows the window and puts it in front.
  void Bring() const;
  // Keyboard shortcuts tried before the dialog keys; the form keeps the table.
  void SetShortcuts(UniqueAccelerators shortcuts);

 protected:
  // The window's messages; the default handling is DefWindowProc. WM_CLOSE hides nothing: it
  // destroys the window, after which IsOpen() is false.
  virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
  // After the window and before it is shown: create the controls here.
  virtual void OnCreate() {}
  // The window is going: last chance to act on the controls.
  virtual void OnDestroy() {}
  // The system's message font, or null.
  HFONT MessageFont() const { return static_cast<HFONT>(messageFont_.Get()); }
  // Sets the message font on every control of the window.
  void ApplyMessageFont() const;

  HWND hwnd_ = nullptr;

 private:
  // The window's life (create, close, destroy) around OnMessage.
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  UniqueGdiObject messageFont_;
  UniqueAccelerators shortcuts_;
};

}  // namespace win
