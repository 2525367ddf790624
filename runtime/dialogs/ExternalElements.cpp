#include "dialogs/ExternalElements.h"

#include <algorithm>
#include <cstdint>

#include "language/ErrorCodes.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma::dialogs {
namespace {

// The types the script's extensions registered, owned by the runtime: a new run starts with none.
struct ExternalTypes final : RuntimePart {
  std::vector<ExternalType> list;
};
std::vector<ExternalType>& Types() { return PartOf<ExternalTypes>(TheRuntime()).list; }

std::string Decimal(std::uintptr_t v) { return std::to_string(v); }

// Fields joined as the library reads them: each NUL-terminated.
std::string Message(std::initializer_list<std::string_view> fields) {
  std::string m;
  for (std::string_view f : fields) {
    m += f;
    m += '\0';
  }
  return m;
}

std::int32_t Status(const NativeCallResult& r) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(r.value)); }

// The status of ADD, of a subcommand, or of the text read: an error code, or with a negative value
// a soft failure (OK flag cleared, no error).
void ApplyStatus(std::int32_t status) {
  if (status < 0) {
    TheRuntime().okFlag = false;
    SetError(0);
  } else {
    SetError(status);
  }
}

// Calls CommandProc with `message`; false (error 27 set) when the library faulted or has none.
bool Send(const ExternalType& t, const std::string& message, std::int32_t& status) {
  LibArgSlots slots{};
  slots[0] = reinterpret_cast<std::uintptr_t>(message.c_str());
  const NativeCallResult r = Libraries().CallEntry(t.commandProc, slots, false);
  if (r.faulted) {
    SetError(kErrExternalFailed);
    return false;
  }
  status = Status(r);
  return true;
}

}  // namespace

void RegisterExternalType(const ExternalType& type) {
  std::erase_if(Types(), [&](const ExternalType& t) { return t.word == type.word; });
  Types().push_back(type);
}

const ExternalType* FindExternalType(std::string_view word) {
  const std::string upper = Upper(word);
  for (const ExternalType& t : Types())
    if (t.word == upper) return &t;
  return nullptr;
}

void ClearExternalTypes() { Types().clear(); }

void AddExternalElement(Dialog& d, const ExternalType& type, const std::string& written, const ElementSpec& placed,
                        const FieldList& fields) {
  auto ext = std::make_shared<ExternalElement>();
  ext->type = type;
  ext->elemType = written;
  ext->place = {placed.top, placed.left, placed.width, placed.height};
  // The library's windows are children of the element's parent: a container's window or the dialog.
  const std::uintptr_t parentWindow = placed.parent != 0 ? placed.parent : d.window;
  std::int32_t status = 0;
  // SETPARENT's status means nothing; a fault there ends the creation as one in ADD does.
  if (!Send(type, Message({"DIALOG", "SETPARENT", Decimal(parentWindow), Decimal(d.window), d.design ? "DESIGN" : ""}),
            status))
    return;
  std::string add = Message({"DIALOG", "ADD", written, placed.name, IntText(placed.top), IntText(placed.left),
                             IntText(placed.width), IntText(placed.height)});
  add += fields.Rest();
  add += '\0';
  if (!Send(type, add, status)) return;
  Element e;
  e.name = placed.name;
  e.kind = ElementKind::External;
  e.parent = placed.parent;
  e.external = std::move(ext);
  d.elements.push_back(std::move(e));
  ApplyStatus(status);
}

void SendElementCommand(const Element& e, std::string_view word, const std::vector<std::string>& extra) {
  std::string m = Message({"DIALOG", word, e.name});
  for (const std::string& f : extra) {
    m += f;
    m += '\0';
  }
  std::int32_t status = 0;
  if (Send(e.external->type, m, status)) ApplyStatus(status);
}

void MoveExternalElement(Element& e, const ElementPlace& want) {
  ElementPlace& at = e.external->place;
  if (want.top >= 0) at.top = want.top;
  if (want.left >= 0) at.left = want.left;
  if (want.width > 0) at.width = want.width;
  if (want.height > 0) at.height = want.height;
  SendElementCommand(e, "SETPOS", {IntText(at.top), IntText(at.left), IntText(at.width), IntText(at.height)});
}

void RemoveExternalElement(const Element& e) {
  std::int32_t status = 0;
  if (Send(e.external->type, Message({"DIALOG", "REMOVE", e.name, ""}), status)) SetError(status);
}

std::string ExternalElementText(const Element& e) {
  const ExternalType& t = e.external->type;
  const std::string m = Message({"DLGTEXT", e.name});
  LibArgSlots slots{};
  slots[0] = reinterpret_cast<std::uintptr_t>(m.c_str());
  const NativeCallResult r = Libraries().CallEntry(t.funcProc, slots, true);
  if (r.faulted) {
    SetError(kErrExternalFailed);
    return {};
  }
  std::int32_t status = 0;
  if (t.statProc) {
    const NativeCallResult s = Libraries().CallEntry(t.statProc, LibArgSlots{}, false);
    if (s.faulted) {
      SetError(kErrExternalFailed);
      return {};
    }
    status = Status(s);
  }
  ApplyStatus(status);
  if (status >= 0) TheRuntime().okFlag = true;
  return r.text;
}

}  // namespace taluma::dialogs
