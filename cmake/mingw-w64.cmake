# Cross-compiles for 64-bit Windows with the posix-thread MinGW-w64 compilers: the win32-thread ones
# lack std::thread and std::mutex, which GoogleTest needs. A tree without tests (the release one) may
# take them with -DMORSEPACK_THREADS=win32: their C++ runtime needs no thread library, which leaves
# 25 KB out of each program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

if(NOT MORSEPACK_THREADS)
  set(MORSEPACK_THREADS posix)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORSEPACK_THREADS)
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-${MORSEPACK_THREADS})
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-${MORSEPACK_THREADS})
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Fully static: a dynamically linked winpthread makes Wine refuse to start the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
