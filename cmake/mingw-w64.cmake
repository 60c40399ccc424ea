# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix
# thread model, for std::thread and std::mutex):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
# The programs are linked statically: they need no DLL beyond Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(EEP_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${EEP_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${EEP_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${EEP_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${EEP_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into each program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# printf and its kin with C99's formats (%zu, %lld), as on Linux. The
# compiler still checks a format attribute of "printf" by Microsoft's older
# rules here, so the formats are checked by the Linux build alone.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1 -Wno-format")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1 -Wno-format")
