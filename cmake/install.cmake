# What `cmake --install` puts under the prefix, and the Debian package
# `cpack -G DEB` makes of it. The program finds its help files in
# ../share/eep/ beside bin/, so the layout holds under any prefix.
include(GNUInstallDirs)

install(TARGETS eep eep-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${EEP_HELP_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/eep)

# The manual pages carry the project's version.
foreach(page eep.1 eep-sim.1)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES completion/eep.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME eep)
install(FILES completion/_eep DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME eep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "eep developers")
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
include(CPack)
