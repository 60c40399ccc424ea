# The Windows package, `cpack -G ZIP` in a Windows build:
# eep-VERSION-win64.zip, a folder of the same name holding the programs,
# the help files beside them (where eep looks for them), the README of the
# package and the licence. Nothing is installed: the folder is unpacked
# where the user likes and run from there.
set(EEP_WINDOWS_README ${CMAKE_BINARY_DIR}/windows/README.txt)
# The README with the version, in Windows' line ends.
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt ${EEP_WINDOWS_README}.lf @ONLY)
file(READ ${EEP_WINDOWS_README}.lf text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${EEP_WINDOWS_README}.new "${text}")
file(COPY_FILE ${EEP_WINDOWS_README}.new ${EEP_WINDOWS_README} ONLY_IF_DIFFERENT)

install(TARGETS eep eep-sim RUNTIME DESTINATION .)
install(FILES ${EEP_HELP_FILES} ${EEP_WINDOWS_README} ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME eep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME eep-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
