# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the game is installed into the
# package's staging tree and before the package is made from it: what Debian
# asks of a package beyond `cmake --install`'s tree, which stays as it is.
#   - the man pages compressed with gzip -9n (no name or time stamp inside,
#     so that the same tree makes the same package);
#   - the machine-readable copyright file as doc/varnotel/copyright;
#   - the changelog, a native package's, as doc/varnotel/changelog.gz, after a
#     check that its newest entry is this version.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "A Debian package installs under /usr, not ${CPACK_PACKAGING_INSTALL_PREFIX}: "
    "configure the build with -DCMAKE_INSTALL_PREFIX=/usr (tools/package.sh does).")
endif()
set(usr ${CPACK_TEMPORARY_DIRECTORY}/usr)
set(doc ${usr}/${CPACK_VARNOTEL_DOCDIR})

# gzip_into(SOURCE DEST): SOURCE compressed as DEST, readable by all.
function(gzip_into source dest)
  execute_process(COMMAND gzip -9n --stdout ${source} OUTPUT_FILE ${dest} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  file(CHMOD ${dest} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

file(GLOB_RECURSE man_pages ${usr}/${CPACK_VARNOTEL_MANDIR}/*)
list(FILTER man_pages EXCLUDE REGEX "\\.gz$")
if(NOT man_pages)
  message(FATAL_ERROR "No man page in the package's tree, under ${CPACK_VARNOTEL_MANDIR}")
endif()
foreach(page IN LISTS man_pages)
  gzip_into(${page} ${page}.gz)
  file(REMOVE ${page})
endforeach()

file(MAKE_DIRECTORY ${doc})
file(READ ${CPACK_VARNOTEL_COPYRIGHT} copyright)
file(WRITE ${doc}/copyright "${copyright}")
file(CHMOD ${doc}/copyright PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The first line of a Debian changelog: "varnotel (VERSION) DISTRIBUTION; urgency=...".
file(STRINGS ${CPACK_VARNOTEL_CHANGELOG} newest LIMIT_COUNT 1)
# file(STRINGS) hands the line back as a list, its semicolon escaped.
string(REPLACE "\\;" ";" newest "${newest}")
string(REPLACE "." "\\." version_pattern "${CPACK_PACKAGE_VERSION}")
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${version_pattern}\\) ")
  message(FATAL_ERROR "The newest entry of ${CPACK_VARNOTEL_CHANGELOG} is not for "
    "${CPACK_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION}: \"${newest}\"; add one for this version.")
endif()
gzip_into(${CPACK_VARNOTEL_CHANGELOG} ${doc}/changelog.gz)
