#pragma once
// Puts the built-in commands and functions into the language. Programs, tests and fuzz targets call
// this once before running a script. Windows-free.

namespace taluma {

void InstallBuiltins();

}  // namespace taluma
