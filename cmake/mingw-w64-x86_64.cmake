# Cross-builds the Windows tools on Linux with MinGW-w64 (Debian package
# g++-mingw-w64-x86-64-posix: the posix thread model, without which GCC 12
# has no std::thread). Everything is linked statically, so the .exe files
# run on Windows without MinGW's DLLs, and the tests run under wine.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# CTest and test discovery run the Windows programs through wine.
find_program(KAVELOR_WINE NAMES wine wine64)
if(KAVELOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KAVELOR_WINE})
endif()
