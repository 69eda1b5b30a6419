# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
#   cmake --preset windows     or
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The win32 thread model is used: the module starts no thread, and this model
# needs no winpthread DLL beside the program. Its libstdc++ has the
# floating-point std::to_chars and std::from_chars that number texts rely on.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(AIRCOOLER_MINGW_PREFIX x86_64-w64-mingw32)
find_program(AIRCOOLER_MINGW_CXX NAMES ${AIRCOOLER_MINGW_PREFIX}-g++-win32 ${AIRCOOLER_MINGW_PREFIX}-g++)
if(NOT AIRCOOLER_MINGW_CXX)
  message(FATAL_ERROR "${AIRCOOLER_MINGW_PREFIX}-g++ was not found: apt-get install g++-mingw-w64-x86-64")
endif()
set(CMAKE_CXX_COMPILER ${AIRCOOLER_MINGW_CXX})
set(CMAKE_RC_COMPILER ${AIRCOOLER_MINGW_PREFIX}-windres)

# Headers and libraries come from the MinGW-w64 sysroot only, never from the
# build machine's /usr/include. The header-only libraries that the Windows test
# host needs are staged in a folder of their own (see windows/CMakeLists.txt)
# that is added to the search root there.
set(CMAKE_FIND_ROOT_PATH /usr/${AIRCOOLER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime is linked into every DLL and program, so that they need
# nothing beside them but Windows's own DLLs (KERNEL32, msvcrt, USER32) and
# the host layer's cvxhost.dll.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
