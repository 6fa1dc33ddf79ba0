# varnotel_sdl2: SDL2 as the platform's SDL back end and its tests link it.
# On Linux the system's SDL, found with pkg-config; for Windows the static SDL
# that tools/windows-deps.sh builds, found by its CMake package.
if(NOT TARGET varnotel_sdl2)
  add_library(varnotel_sdl2 INTERFACE)
  if(WIN32)
    find_package(SDL2 REQUIRED CONFIG)
    target_link_libraries(varnotel_sdl2 INTERFACE SDL2::SDL2-static)
  else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
    target_link_libraries(varnotel_sdl2 INTERFACE PkgConfig::SDL2)
  endif()
endif()
