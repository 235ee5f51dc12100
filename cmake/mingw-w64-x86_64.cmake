# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX
# threads flavour: std::thread and std::jthread need it).
# MABU_WIN_PREFIX (cache or environment): the libraries built for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-gcc-ar-posix)
set(CMAKE_RANLIB ${triplet}-gcc-ranlib-posix)

if(NOT MABU_WIN_PREFIX AND DEFINED ENV{MABU_WIN_PREFIX})
  set(MABU_WIN_PREFIX $ENV{MABU_WIN_PREFIX})
endif()
# Libraries, headers and packages only from the prefix, then the cross
# sysroot; programs (the build's tools) from the machine.
set(CMAKE_FIND_ROOT_PATH ${MABU_WIN_PREFIX} /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Try-compiles see the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MABU_WIN_PREFIX)

# pkg-config reads only the prefix's .pc files, with their static link lines.
if(MABU_WIN_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${MABU_WIN_PREFIX}/lib/pkgconfig:${MABU_WIN_PREFIX}/share/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(PKG_CONFIG_ARGN --static)
# Wine runs what the tests and the build's checks start.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
