# Cross-building for 64-bit Windows with Debian's MinGW-w64 (its POSIX thread
# model, which std::thread needs), on libraries built from Debian's source
# packages into VARNOTEL_WINDOWS_DEPS (tools/windows-deps.sh), and zlib from
# libz-mingw-w64-dev. The build-time tools and the tests run under Wine.
#
#   cmake -S . -B build-win64 --toolchain cmake/mingw-w64-x86_64.cmake \
#     -DVARNOTEL_WINDOWS_DEPS=$PWD/build-win64-deps/prefix
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VARNOTEL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARNOTEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNOTEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNOTEL_MINGW}-windres)

# The toolchain file is read again by every check the configure compiles:
# the folder of the libraries is handed on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VARNOTEL_WINDOWS_DEPS)
if(NOT VARNOTEL_WINDOWS_DEPS AND DEFINED ENV{VARNOTEL_WINDOWS_DEPS})
  set(VARNOTEL_WINDOWS_DEPS $ENV{VARNOTEL_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${VARNOTEL_MINGW} ${VARNOTEL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only: the game is to need nothing but Windows' own DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
# libz-mingw-w64-dev has libz.dll.a as well, which the suffix alone lets in.
set(ZLIB_USE_STATIC_LIBS ON)

# Wine runs what the build and the tests start (tools/wine-run.sh keeps it in
# a prefix of the build tree's own, quiet and without a console of its own).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
