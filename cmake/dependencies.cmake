# Every library comes from a Debian package named in tools/packages.txt.
find_package(PkgConfig REQUIRED)

function(folgrin_package name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${ARGN})
endfunction()

folgrin_package(sdl sdl2 SDL2_image x11)
folgrin_package(opengl epoxy)
folgrin_package(imgui imgui stb)
folgrin_package(fonts fontconfig freetype2 harfbuzz)
folgrin_package(icu icu-uc icu-i18n)
folgrin_package(codecs vorbisfile libmpg123)
folgrin_package(lua lua5.1-c++)
folgrin_package(zlib zlib)
folgrin_package(curl libcurl)
folgrin_package(secret libsecret-1)

find_library(TOLUA_LIBRARY tolua++5.1 REQUIRED)
find_package(benchmark REQUIRED)
