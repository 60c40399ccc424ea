# What `cmake --install` puts under the prefix, and the Debian package
# `cpack -G DEB` makes of it. The program finds its help files in
# ../share/eep/ beside bin/, so the layout holds under any prefix.
include(GNUInstallDirs)

include(${CMAKE_CURRENT_LIST_DIR}/debian_control.cmake)
eep_control_field(Maintainer EEP_CONTROL_MAINTAINER)
set(EEP_MAINTAINER "${EEP_CONTROL_MAINTAINER}" CACHE STRING "the package's Maintainer: name <address>")

# The release's date is that of the newest entry of the package's changelog
# (debian/changelog, which the Debian source package in debian/ shares); the
# manual pages carry it with the version.
set(EEP_CHANGELOG ${CMAKE_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${EEP_CHANGELOG})
file(STRINGS ${EEP_CHANGELOG} EEP_CHANGELOG_HEAD LIMIT_COUNT 1)
file(STRINGS ${EEP_CHANGELOG} EEP_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "^eep \\(([^)]+)\\)" _ "${EEP_CHANGELOG_HEAD}")
set(EEP_PACKAGE_VERSION "${CMAKE_MATCH_1}")
if(NOT EEP_PACKAGE_VERSION MATCHES "^${PROJECT_VERSION}-[0-9]+$")
  message(FATAL_ERROR "debian/changelog: the newest entry is for ${EEP_PACKAGE_VERSION}, "
                      "not for ${PROJECT_VERSION}; add an entry for the new version")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/changelog_time.cmake)
eep_changelog_time("${EEP_CHANGELOG_TRAILER}" EEP_CHANGELOG_DATE EEP_CHANGELOG_EPOCH)
if(NOT EEP_CHANGELOG_DATE)
  message(FATAL_ERROR "debian/changelog: no date in the newest entry's last line: ${EEP_CHANGELOG_TRAILER}")
endif()
# Whatever is dated is dated by SOURCE_DATE_EPOCH when the builder sets it
# (dpkg-buildpackage does, from the same changelog), else by the newest
# entry: two builds of one tree give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP EEP_RELEASE_DATE "%Y-%m-%d" UTC)
  set(EEP_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(EEP_RELEASE_DATE "${EEP_CHANGELOG_DATE}")
  set(EEP_SOURCE_DATE_EPOCH "${EEP_CHANGELOG_EPOCH}")
endif()
string(REGEX REPLACE "^.*-" "" EEP_PACKAGE_RELEASE "${EEP_PACKAGE_VERSION}")

install(TARGETS eep eep-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${EEP_HELP_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/eep)
# The JSON Schemas of the --json documents, for the scripts that read them.
file(GLOB EEP_SCHEMA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/schema/*.schema.json)
install(FILES ${EEP_SCHEMA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/eep/schema)

# The manual pages, with version and date, beside their compressed form
# (gzip -9n: no name, no time, the same bytes each build), which is what is
# installed.
find_program(GZIP gzip REQUIRED)
set(EEP_MAN_PAGES "")
foreach(page eep.1 eep-sim.1)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page} VERBATIM)
  list(APPEND EEP_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The package's changelog, compressed as the manual pages are, and its
# copyright in the machine-readable form.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/debian)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND ${GZIP} -9n -c ${EEP_CHANGELOG} > ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  DEPENDS ${EEP_CHANGELOG} VERBATIM)
add_custom_target(eep_docs ALL DEPENDS ${EEP_MAN_PAGES} ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)

install(FILES completion/eep.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME eep)
install(FILES completion/_eep DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
install(FILES README.md ${CMAKE_SOURCE_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence's full text; the package names Debian's copy in its copyright
# file instead.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME eep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${EEP_PACKAGE_RELEASE})
set(CPACK_PACKAGE_CONTACT "${EEP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EEP_MAINTAINER}")
# The package's description, section, priority and suggestions are those of
# debian/control.
eep_control_field(Description EEP_DESCRIPTION)
eep_control_field(Section CPACK_DEBIAN_PACKAGE_SECTION)
eep_control_field(Priority CPACK_DEBIAN_PACKAGE_PRIORITY)
eep_control_field(Suggests CPACK_DEBIAN_PACKAGE_SUGGESTS)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${EEP_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "${EEP_DESCRIPTION_LONG}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries the programs link, found by dpkg-shlibdeps
# One package of everything but the licence's full text.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified)
# The package's members and their files carry the time of SOURCE_DATE_EPOCH,
# set for cpack from the changelog when the environment has none.
set(CPACK_EEP_SOURCE_DATE_EPOCH "${EEP_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_dated.cmake)
include(CPack)
