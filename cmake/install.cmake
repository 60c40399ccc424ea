# What `cmake --install` puts under the prefix, and the Debian package
# `cpack -G DEB` makes of it. The program finds its help files in
# ../share/eep/ beside bin/, so the layout holds under any prefix.
include(GNUInstallDirs)

set(EEP_MAINTAINER "eep developers <eep@example.org>" CACHE STRING "the package's Maintainer: name <address>")

# The release's date is that of the newest entry of the package's changelog;
# the manual pages carry it with the version.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog EEP_CHANGELOG_HEAD LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog EEP_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "^eep \\(([^)]+)\\)" _ "${EEP_CHANGELOG_HEAD}")
set(EEP_PACKAGE_VERSION "${CMAKE_MATCH_1}")
if(NOT EEP_PACKAGE_VERSION MATCHES "^${PROJECT_VERSION}-[0-9]+$")
  message(FATAL_ERROR "cmake/debian/changelog: the newest entry is for ${EEP_PACKAGE_VERSION}, "
                      "not for ${PROJECT_VERSION}; add an entry for the new version")
endif()
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " _ "${EEP_CHANGELOG_TRAILER}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months "${CMAKE_MATCH_2}" _month)
if(_month LESS 0)
  message(FATAL_ERROR "cmake/debian/changelog: no date in the newest entry's last line")
endif()
math(EXPR _month "${_month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${CMAKE_MATCH_1}" _day_digits)
set(_day "${CMAKE_MATCH_1}")
if(_day_digits EQUAL 1)
  set(_day "0${_day}")
endif()
if(_month LESS 10)
  set(_month "0${_month}")
endif()
set(EEP_RELEASE_DATE "${CMAKE_MATCH_3}-${_month}-${_day}")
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
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/cmake/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
add_custom_target(eep_docs ALL DEPENDS ${EEP_MAN_PAGES} ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)

install(FILES completion/eep.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME eep)
install(FILES completion/_eep DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
install(FILES README.md ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming tool for the KT-R70 and KT-58 UHF hand-held radios")
set(CPACK_PACKAGE_DESCRIPTION "eep reads the radio's memory through the LNK-7 cable into a table of
244 channels and its settings, edits them on a full screen in a
terminal, keeps them as text files and writes them back. eep-sim, a
simulated radio on a pseudo-terminal, comes with it.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries the programs link, found by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
# One package of everything but the licence's full text.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
