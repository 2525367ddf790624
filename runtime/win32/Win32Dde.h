#pragma once
// DDE as the runtime speaks it, both sides: string handles and texts of its conversations (the
// client is the DDE command, Win32Shell.cpp), and the server of the dialog created with DDESERVER.
#include <windows.h>

#include <ddeml.h>

#include <string>

#include "language/DialogPlatform.h"

namespace taluma {

// A DDE string handle, freed with the instance's own call.
class DdeString {
 public:
  DdeString(DWORD instance, const std::string& text)
      : instance_(instance), h_(DdeCreateStringHandleA(instance, text.c_str(), CP_WINANSI)) {}
  ~DdeString() {
    if (h_) DdeFreeStringHandle(instance_, h_);
  }
  DdeString(const DdeString&) = delete;
  DdeString& operator=(const DdeString&) = delete;
  HSZ get() const { return h_; }

 private:
  DWORD instance_;
  HSZ h_;
};

// The text a data handle carries, up to its first NUL.
std::string DdeText(HDDEDATA data);

// The DDE server of a dialog: its service is the program's file name without the extension, its
// topic the one DDESERVER names. A client's macro is stored as the last DDE macro and posts
// DDEMACRO; a poke into one of the dialog's DDEITEM elements sets its text and posts its name +
// POKEDATA; a request reads an item's text. One per program (only the first dialog has one).
class DdeServer {
 public:
  DdeServer() = default;
  DdeServer(const DdeServer&) = delete;
  DdeServer& operator=(const DdeServer&) = delete;
  ~DdeServer();
  // False when the system's DDE refused; the dialog is then no server.
  bool Start(DialogWindow dialog, const std::string& topic);
  DialogWindow Dialog() const { return dialog_; }

 private:
  static HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV, HSZ topic, HSZ item, HDDEDATA data, ULONG_PTR,
                                    ULONG_PTR);
  HDDEDATA Transaction(UINT type, UINT format, HSZ topic, HSZ item, HDDEDATA data);
  DWORD instance_ = 0;
  HSZ service_ = nullptr, topic_ = nullptr;
  DialogWindow dialog_ = 0;
};

}  // namespace taluma
