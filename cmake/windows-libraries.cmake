# The libraries of the Windows build: static, cross-built from Debian's
# source packages into MABU_WIN_PREFIX (scripts/mabu.sh windows), under the
# target names the Linux build gets from its packages. D-Bus, cairo and
# fontconfig have no part there: the input method is IMM32, prints are GDI.
# The window program's icon is a resource.
enable_language(RC)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WIN_FREETYPE REQUIRED IMPORTED_TARGET GLOBAL freetype2)
pkg_check_modules(WIN_PNG REQUIRED IMPORTED_TARGET GLOBAL libpng16)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET GLOBAL libdeflate)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
# SDL's own package: its static target, without SDL2main (the programs
# have their own main).
find_package(SDL2 CONFIG REQUIRED)

add_library(Freetype::Freetype INTERFACE IMPORTED GLOBAL)
target_link_libraries(Freetype::Freetype INTERFACE PkgConfig::WIN_FREETYPE)
add_library(PNG::PNG INTERFACE IMPORTED GLOBAL)
target_link_libraries(PNG::PNG INTERFACE PkgConfig::WIN_PNG)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
target_compile_definitions(PkgConfig::SDL2 INTERFACE SDL_MAIN_HANDLED)

# The programs carry their C and C++ runtimes: one .exe, no DLLs beside it.
# The main thread's stack as Linux gives it (8 MiB; Windows' default is 1).
add_link_options(-static -Wl,--stack,8388608)
# Paths and messages stay UTF-8 inside; the Win32 calls take UTF-16.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
