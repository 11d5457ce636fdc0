# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, which std::thread and std::mutex need). The programs are linked
# statically, so that arbolet.exe and melodex.exe run without the compiler's
# DLLs beside them. Tests and build-time tools run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ARBOLET_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ARBOLET_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ARBOLET_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ARBOLET_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ARBOLET_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs of the build run through wine: the help compiler, the tests and
# GoogleTest's discovery of them. scripts/build-windows.sh sets WINEPREFIX.
find_program(ARBOLET_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ARBOLET_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ARBOLET_WINE})
endif()
