#include "win32/Win32Libraries.h"

#include <windows.h>
#include <malloc.h>

#include <cstring>

namespace taluma {
namespace {

// Every export is called through this one shape: twelve integer registers and stack slots. On x64
// the caller owns the argument area, so a function that takes fewer arguments is called correctly.
using NativeFunction = std::uint64_t (*)(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t,
                                         std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t,
                                         std::uint64_t, std::uint64_t);

// A fault inside a script's library must become a script error, not end the runtime. The compiler
// has no structured exception blocks, so while a guarded call runs, a top-level filter (reached only
// when nothing inside the library handled the fault) resumes the thread at Landing, on the stack the
// callee had, which then jumps back into GuardedCall.
void* gLanding[5];
volatile bool gGuarding = false;
DWORD64 gLandingStack = 0;

[[noreturn]] void Landing() { __builtin_longjmp(gLanding, 1); }

bool IsFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
      return true;
    default:
      return false;
  }
}

LONG WINAPI FaultFilter(EXCEPTION_POINTERS* e) {
  if (!gGuarding || !IsFault(e->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  gGuarding = false;
  e->ContextRecord->Rsp = gLandingStack;
  e->ContextRecord->Rip = reinterpret_cast<DWORD64>(&Landing);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Runs `body` (which calls into a library); false when it faulted. Not re-entrant: a library that
// calls back into the runtime only posts events, it never runs script.
template <typename Body>
__attribute__((noinline)) bool GuardedCall(Body&& body) {
  const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(FaultFilter);
  volatile char here[16];
  // Below this frame lies only what the callee used, which a fault abandons anyway; aligned as a
  // function entry expects (16-byte boundary less the return address).
  gLandingStack = ((reinterpret_cast<DWORD64>(&here[0]) - 16384) & ~DWORD64{15}) - 8;
  bool faulted = false;
  if (__builtin_setjmp(gLanding) == 0) {
    gGuarding = true;
    body();
    gGuarding = false;
  } else {
    faulted = true;
    _resetstkoflw();  // an overflow used the stack's guard page: put it back
  }
  SetUnhandledExceptionFilter(previous);
  return !faulted;
}

}  // namespace

ModuleToken Win32Libraries::OpenModule(const std::string& file) {
  // No "cannot find the library" box from the system: a missing library is the script's error.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryA(file.c_str());
  SetErrorMode(oldMode);
  return reinterpret_cast<ModuleToken>(module);
}

void Win32Libraries::UnloadModule(ModuleToken module) {
  if (module) FreeLibrary(reinterpret_cast<HMODULE>(module));
}

EntryPoint Win32Libraries::FindEntry(ModuleToken module, const std::string& name) {
  if (!module || name.empty()) return 0;
  return reinterpret_cast<EntryPoint>(GetProcAddress(reinterpret_cast<HMODULE>(module), name.c_str()));
}

NativeCallResult Win32Libraries::CallEntry(EntryPoint entry, const LibArgSlots& a, bool readText) {
  NativeCallResult r;
  if (!entry) {
    r.faulted = true;
    return r;
  }
  const auto fn = reinterpret_cast<NativeFunction>(entry);
  std::uint64_t value = 0;
  std::string text;
  const bool ok = GuardedCall([&] {
    value = fn(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
    // Read inside the guard: a returned number taken for an address faults here, not later.
    if (readText && value != 0) {
      const char* s = reinterpret_cast<const char*>(value);
      text.assign(s, strnlen(s, kMaxLibText));
    }
  });
  r.faulted = !ok;
  r.value = value;
  if (ok) r.text = std::move(text);
  return r;
}

}  // namespace taluma
