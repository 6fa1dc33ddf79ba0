# The game's packages, made by CPack from what `cmake --install` puts in place
# (VarnotelInstall.cmake). The variables every package shares come first, then
# each system's generators: on Linux a Debian package, which tools/package.sh
# makes with `cpack -G DEB` in a build configured with -DCMAKE_INSTALL_PREFIX=/usr;
# for Windows a zip of the game's folder and an NSIS installer of it, which
# tools/package.sh makes in the cross build with `cpack -G ZIP` and `-G NSIS`.

set(VARNOTEL_PACKAGE_CONTACT "The Varnotel developers <varnotel@users.noreply.github.com>" CACHE STRING
  "Who answers for the packages: the Debian package's Maintainer")

# varnotel_readme_summary(VAR): the README's first paragraph, the one under its
# title, wrapped to fit the 80 columns of a package's description with the
# space that starts each of its lines. While the words are laid out, its
# semicolons stand aside as another character of one column, so that CMake's
# lists do not split at them.
function(varnotel_readme_summary var)
  file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" readme "${readme}")
  if(NOT readme MATCHES "^# [^\n]*\n\n([^\n]+(\n[^\n]+)*)")
    message(FATAL_ERROR "README.md does not start with a title and a paragraph")
  endif()
  string(REGEX REPLACE "[ \n]+" ";" words "${CMAKE_MATCH_1}")
  set(text "")
  set(row "")
  foreach(word IN LISTS words)
    string(LENGTH "${row} ${word}" width)
    if(row AND width GREATER 78)
      string(APPEND text "${row}\n")
      set(row "${word}")
    elseif(row)
      string(APPEND row " ${word}")
    else()
      set(row "${word}")
    endif()
  endforeach()
  string(REPLACE "${semicolon}" ";" text "${text}${row}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

set(CPACK_PACKAGE_NAME varnotel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Varnotel developers")
set(CPACK_PACKAGE_CONTACT "${VARNOTEL_PACKAGE_CONTACT}")
# The man page's one line; a package's summary starts with no article.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of pieces with two numbered halves")
varnotel_readme_summary(CPACK_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  # The release is stripped by the linker (CMakeLists.txt).
  set(CPACK_STRIP_FILES OFF)
  # Both hold the game's folder as it is, at their top.
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_PACKAGE_FILE_NAME varnotel-${PROJECT_VERSION}-win64)
  # The zip holds one folder, named as the zip is (an archive's default),
  # which plays wherever it is unpacked.
  # The installer: into Program Files, with a Start menu entry, an entry in
  # Windows' list of installed programs and an uninstaller; /S runs it
  # without a question. Its licence page shows what the game holds and its
  # licence (without it, CPack would show CMake's own).
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Varnotel)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Varnotel)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_PACKAGE_NAME Varnotel)
  set(CPACK_NSIS_DISPLAY_NAME "Varnotel ${PROJECT_VERSION}")
  set(CPACK_PACKAGE_EXECUTABLES varnotel Varnotel)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_NSIS_INSTALLED_ICON_NAME varnotel.exe)
  set(CPACK_NSIS_MUI_ICON ${VARNOTEL_WINDOWS_ICON})
  set(CPACK_NSIS_MUI_UNIICON ${VARNOTEL_WINDOWS_ICON})
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # A 64-bit installer for a 64-bit game: it runs where the game runs (a
  # 32-bit one would need Windows' 32-bit layer, which Wine without wine32
  # lacks), and it writes to the registry's and Program Files' 64-bit views.
  # (CPack splits makensis's own arguments at spaces, so the choice goes
  # into the script, before anything in it is compiled.)
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  # CPack's uninstaller deletes the game's key under the vendor's but not the
  # vendor's key itself; these commands run after that deletion, with the
  # shortcuts', and take the vendor's key too once it is empty.
  set(CPACK_NSIS_DELETE_ICONS_EXTRA
    "DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
  # The commands reach the script as they are written here.
  set(CPACK_VERBATIM_VARIABLES ON)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/dist/windows-notices.txt)
else()
  # The package holds the install tree as it is under the prefix, so that the
  # folders the man page names are where the files land.
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # dpkg-shlibdeps names the libraries the executable links (SDL2, libpng,
  # FreeType, Xlib and the C and C++ run-times).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The end-of-play box is drawn by the X server with its core fonts; without
  # them it fails and the notice is never seen, but the game plays on.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xfonts-base)
  # What Debian asks of a package beyond the install tree: the man page
  # compressed, the copyright file in its machine-readable form, and the
  # changelog (a native package's: changelog.gz). The script does it in the
  # package's staging tree, so that `cmake --install` is left as it is.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/VarnotelDebianTree.cmake)
  set(CPACK_VARNOTEL_COPYRIGHT ${PROJECT_SOURCE_DIR}/dist/copyright)
  set(CPACK_VARNOTEL_CHANGELOG ${PROJECT_SOURCE_DIR}/dist/changelog)
  set(CPACK_VARNOTEL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_VARNOTEL_MANDIR ${CMAKE_INSTALL_MANDIR})
endif()

include(CPack)
