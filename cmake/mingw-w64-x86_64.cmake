# Cross-builds for 64-bit Windows with Debian's mingw-w64 compiler
# (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VARDELK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARDELK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARDELK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VARDELK_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VARDELK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The .exe runs with nothing beside it: the C and C++ runtimes and the
# threads library are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under wine when CTest starts them.
find_program(VARDELK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VARDELK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VARDELK_WINE})
endif()
