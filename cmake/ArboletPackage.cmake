# The Debian package, made by CPack (scripts/package.sh builds it):
# arbolet_<version>_<arch>.deb with what cmake --install puts under /usr,
# its library dependencies found by dpkg-shlibdeps from the binaries, and
# the archivers of the default configuration as recommendations.

set(ARBOLET_PACKAGE_MAINTAINER "Arbolet developers <arbolet@fidonet.example.org>"
    CACHE STRING "The Maintainer field of the Debian package and its changelog")

# The changelog's date: the build's, or SOURCE_DATE_EPOCH's when it is set.
string(TIMESTAMP ARBOLET_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ARBOLET_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${ARBOLET_PACKAGE_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${ARBOLET_PACKAGE_DIR}/changelog.gz
  COMMAND ${ARBOLET_GZIP} -9nkf ${ARBOLET_PACKAGE_DIR}/changelog
  DEPENDS ${ARBOLET_PACKAGE_DIR}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM
)
add_custom_target(arbolet_changelog ALL DEPENDS ${ARBOLET_PACKAGE_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${ARBOLET_PACKAGE_DIR}/changelog.gz
        DESTINATION ${ARBOLET_DOC_INSTALL_DIR})
# What lintian is told to accept, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME arbolet)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME arbolet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Arbolet developers")
set(CPACK_PACKAGE_CONTACT ${ARBOLET_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file-area manager for FidoNet nodes")
# The extended description; CPack puts the summary above it and indents it.
set(CPACK_PACKAGE_DESCRIPTION
"Arbolet keeps the file areas of a FidoNet-technology node or bulletin-board
system and their files.bbs description lists, writes file lists and
new-file reports from scripts, tosses incoming file echoes (.tic files),
forwards them to the node's links through the mailer's outbound, and
answers FileFix and file-search requests. It works beside a mailer such as
binkd and a tosser such as crashmail, through their directories.

The package also holds melodex, which describes MP3, MOD and XM files for
the description lists.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tools that the lines of a new configuration name: the archivers that
# unpack descriptions and the viewer. The encoder, the mailer and the
# tosser are only suggested: nothing of the package runs them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unzip, arj, jlha-utils, unar, less")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "binkd, crashmail, lame")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_ARBOLET_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ArboletPackageStrip.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
