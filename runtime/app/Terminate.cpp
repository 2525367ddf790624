// What an exception that escapes everything does: end the process. The library's own handler would
// print the demangled type on a console this GUI program does not have, and its demangler alone
// costs the program about 45 KB.
#include <cstdlib>

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
