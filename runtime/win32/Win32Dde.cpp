/*
 * Runs a dialog's DDE server on the system's DDEML library and reads the text out of its data
 * handles. The system calls back a plain function without an object, so the running server is kept
 * in a file-wide pointer that Start sets, the destructor clears and the callback forwards through.
 * Macros and pokes are stored first and announced by a dialog event afterwards, so the text is in
 * place when the event is handled.
 */
#include "win32/Win32Dde.h"

#include "dialogs/DialogList.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma {
namespace {

// The one server the callback serves.
DdeServer* theServer = nullptr;

// A name longer than 255 bytes is cut; if the query fails, the zeroed buffer yields an empty text.
std::string QueryString(DWORD instance, HSZ h) {
  char text[256] = {};
  DdeQueryStringA(instance, h, text, sizeof text, CP_WINANSI);
  return text;
}

}  // namespace

// The first call, without a buffer, asks for the size. The block may be longer than its text: the
// six bytes of "abc", NUL and two more give "abc". A null handle gives an empty text, and the
// handle is not freed here.
std::string DdeText(HDDEDATA data) {
  const DWORD size = data ? DdeGetData(data, nullptr, 0, 0) : 0;
  std::string bytes(size, '\0');
  if (size) DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
  return bytes.substr(0, bytes.find('\0'));
}

bool DdeServer::Start(DialogWindow dialog, const std::string& topic) {
  if (theServer) return false;
  DWORD instance = 0;
  if (DdeInitializeA(&instance, Callback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS, 0) !=
      DMLERR_NO_ERROR)
    return false;
  instance_ = instance;
  const std::string& name = TheRuntime().program.fileName;
  // "orders.exe" registers as "orders"; a name without a dot is used whole, since rfind then
  // returns npos.
  service_ = DdeCreateStringHandleA(instance_, name.substr(0, name.rfind('.')).c_str(), CP_WINANSI);
  topic_ = DdeCreateStringHandleA(instance_, topic.c_str(), CP_WINANSI);
  dialog_ = dialog;
  // Set before the service name is registered, because a client may connect from then on and the
  // callback needs the server.
  theServer = this;
  return service_ && topic_ && DdeNameService(instance_, service_, nullptr, DNS_REGISTER);
}

// The pointer goes first, so callbacks during the teardown get null. The service is unregistered
// while its string handle still exists, and the instance, which the other calls need, is given up
// last.
DdeServer::~DdeServer() {
  if (theServer == this) theServer = nullptr;
  if (!instance_) return;
  if (service_) DdeNameService(instance_, service_, nullptr, DNS_UNREGISTER);
  if (service_) DdeFreeStringHandle(instance_, service_);
  if (topic_) DdeFreeStringHandle(instance_, topic_);
  DdeUninitialize(instance_);
}

HDDEDATA CALLBACK DdeServer::Callback(UINT type, UINT format, HCONV, HSZ topic, HSZ item, HDDEDATA data, ULONG_PTR,
                                      ULONG_PTR) {
  return theServer ? theServer->Transaction(type, format, topic, item, data) : nullptr;
}

HDDEDATA DdeServer::Transaction(UINT type, UINT format, HSZ topic, HSZ item, HDDEDATA data) {
  // Topic and service names are compared without regard to case.
  if (type == XTYP_CONNECT)
    return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(DdeCmpStringHandles(topic, topic_) == 0));
  // The DDEITEM element of the server's dialog named by the transaction's item.
  auto element = [&]() -> dialogs::Element* {
    const int index = dialogs::IndexOf(dialog_);
    // The dialog may no longer be in the list, and a transaction may carry no item; both count as
    // no such element.
    if (index < 0 || !item) return nullptr;
    dialogs::Element* e = dialogs::FindElement(*dialogs::DialogList()[static_cast<std::size_t>(index)],
                                               QueryString(instance_, item));
    return e && e->kind == ElementKind::DdeItem ? e : nullptr;
  };
  switch (type) {
    case XTYP_EXECUTE:
      TheRuntime().dialogInput.lastDdeMacro = DdeText(data);
      dialogs::PostDialogEvent(dialog_, "DDEMACRO");
      return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(DDE_FACK));
    case XTYP_POKE:
      if (dialogs::Element* e = format == CF_TEXT ? element() : nullptr) {
        Dialogs().SetElementText(e->handle, DdeText(data));
        dialogs::PostDialogEvent(dialog_, e->name + "POKEDATA");
        return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(DDE_FACK));
      }
      return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(DDE_FNOTPROCESSED));
    case XTYP_REQUEST:
      if (dialogs::Element* e = format == CF_TEXT ? element() : nullptr) {
        const std::string text = Dialogs().ElementText(e->handle);
        // The size includes the NUL that CF_TEXT requires. DDEML copies the bytes, so the local
        // string may go, and the returned handle belongs to DDEML.
        return DdeCreateDataHandle(instance_, reinterpret_cast<LPBYTE>(const_cast<char*>(text.c_str())),
                                   static_cast<DWORD>(text.size() + 1), 0, item, CF_TEXT, 0);
      }
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace taluma
