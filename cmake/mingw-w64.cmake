# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, which std::thread and std::mutex need). The programs are linked
# statically, so that arbolet.exe and melodex.exe run without the compiler's
# DLLs beside them. Tests and build-time tools run under wine.
set(CMAKE_SYSTEM_NAME Windows)
# GoogleTest's own CMakeLists predates the interprocedural-optimization policy.
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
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
set(ZLIB_USE_STATIC_LIBS ON)

# Programs of the build run through wine (cmake/wine-run.sh, which keeps
# them in a wine prefix of their own): the help compiler and the tests.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
