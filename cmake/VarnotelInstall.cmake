# Where `cmake --install` puts the game, laid out as Debian lays out its games:
#
#   games/varnotel                  the launcher, a link to the executable
#   lib/games/varnotel/varnotel     the executable, and beside it
#   lib/games/varnotel/Resources    a link to its resources in
#   share/games/varnotel/           the pictures, the sounds, the font and its notice
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man6/
#   share/doc/varnotel/             the notice of the built-in font's console font
#
# The game reads Resources/ beside its executable, found through
# /proc/self/exe, which names the executable itself and not the launcher. Every
# link is relative, so the tree works wherever it is unpacked (DESTDIR).
#
# On Windows the game is one folder, which the zip and the installer hold:
#
#   varnotel.exe, Resources/        the executable and its resources beside it
#   Licenses/                       the notices of the libraries linked into it
#                                   and of the built-in font's console font
include(GNUInstallDirs)
if(WIN32)
  set(VARNOTEL_INSTALL_PRIVATEDIR . CACHE STRING "The game's folder, under the prefix")
  set(VARNOTEL_INSTALL_DATADIR Resources CACHE STRING "The game's resources, beside the executable")
  set(VARNOTEL_INSTALL_LICENSEDIR Licenses CACHE STRING "The notices of what the game holds")
  return()
endif()
set(VARNOTEL_INSTALL_GAMESDIR games CACHE STRING
  "Where the launcher goes: a folder on the players' PATH, under the prefix unless absolute")
set(VARNOTEL_INSTALL_PRIVATEDIR lib/games/varnotel CACHE STRING
  "The game's own folder: the executable and the link to its resources")
set(VARNOTEL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/varnotel CACHE STRING
  "The game's resources, reached from its own folder through the link Resources")

# varnotel_install_full_path(VAR DIR): DIR under the install prefix, unless absolute.
function(varnotel_install_full_path var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  else()
    set(${var} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# varnotel_install_link(DIR NAME TARGET): installs DIR/NAME as a symbolic
# link to TARGET, an installed path, written relative to DIR. The link is made
# in the build tree and installed from there, so that the install manifest
# lists it like any installed file.
function(varnotel_install_link dir name target)
  varnotel_install_full_path(full_dir "${dir}")
  varnotel_install_full_path(full_target "${target}")
  file(RELATIVE_PATH relative "${full_dir}" "${full_target}")
  set(link_dir ${PROJECT_BINARY_DIR}/install-links/${dir})
  file(MAKE_DIRECTORY ${link_dir})
  file(CREATE_LINK "${relative}" ${link_dir}/${name} SYMBOLIC)
  install(FILES ${link_dir}/${name} DESTINATION ${dir})
endfunction()
