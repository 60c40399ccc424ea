# The unit and screen tests of a Windows build: every test file of tests/
# (as on Linux) but those listed below, each with the reason it is Linux's
# alone, and the Windows side's own in tests/windows/. The tests' support
# files come too: support/*.cpp and support/windows/*.cpp, whose
# posix_calls.h (included first in every file) gives the few POSIX calls
# the shared tests make. GoogleTest is built for Windows from its sources
# (Debian's googletest package).
set(EEP_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")

# Test files that stay Linux's, by folder, with why.
set(EEP_LINUX_ONLY_TESTS
  # They start the Linux eep-sim on a pseudo-terminal (clone/sim_radio.h)
  # or run the built programs through posix_spawn (support/program.h); the
  # Windows programs are tried end to end by tests/windows/e2e.sh instead.
  cli/cli_diff_test cli/cli_failures_test cli/cli_files_test cli/cli_fleet_test
  cli/cli_image_backup_test cli/cli_repeat_test cli/cli_silence_test
  cli/cli_transfer_test cli/cli_write_diff_test cli/cli_write_settings_test
  clone/faults_test clone/transfer_test clone/write_changes_test
  menu/write_changes_menu_test menu/write_settings_question_test
  app/command_line_test
  # A terminal of their own on a pseudo-terminal, with fork and termios.
  app/own_terminal_test clone/own_terminal_test ui/curses_terminal_test
  # The curses terminal's colour pairs (ui/posix/curses_terminal.h).
  ui/colour_pair_test
  # A child killed half-way by a signal, or fork, or setrlimit.
  file/save_faults_test file/save_kill_test os/atomic_write_test os/unique_file_test
  program/backup_writer_test os/open_files_test
  # The POSIX side of a seam: pipes, ioctl, poll and sockets (the Windows
  # side has its own in tests/windows/).
  os/standard_streams_test os/wait_test os/input_line_test serial/net_port_test
  # Serial devices: a pseudo-terminal and a fake /sys and /dev.
  serial/port_test serial/port_finder_test menu/com_device_test
  # The built programs run through posix_spawn and poll (support/program.h).
  cli/cli_json_test cli/cli_organise_test cli/cli_ports_test cli/cli_stdin_test cli/cli_test
  # Signals: SIGHUP, SIGTERM and sigaction (tests/windows/ tries the
  # console's stop events instead).
  os/stop_signals_test
  # The POSIX side of program/paths: XDG_CONFIG_HOME and HOME, the share
  # folder beside bin, /dev/ttyS0 by default (tests/windows/seams_test.cpp
  # tries APPDATA, LOCALAPPDATA, the folder of the program and COM1).
  program/paths_test
  # Startup commands that are /bin/sh scripts on PATH.
  app/startup_command_test
  )

# Test cases of the files above that stay Linux's, with why: left out by
# the test program's main (tests/support/windows/main.cpp).
set(EEP_LINUX_ONLY_CASES
  # A FIFO in a folder: Windows' file system has none.
  FileCommands.AFifoOrADeviceIsNeverOpenedToSaveOrWaitedFor
  FileCommands.OpenOfWhatCannotBeReadBlanksTheTableAndKeepsTheTitle
  CsvFile.AListIsReadWholeAndAFailureNamesTheFileAndWhy
  LoadFile.AFileThatCannotBeReadIsNamedWithTheReasonAndABadLineByItsNumber
  HelpViewerTest.AHelpFileThatIsNoRegularFileIsRefusedWithoutWaiting
  Backups.AFileIsKeptAsItIsAndAnythingElseIsRefused
  Config.AReadThatFailedNamesTheFileAndWhy
  Config.AConfigThatIsNoRegularFileIsIgnoredWithoutWaiting
  # A name of bytes that are no UTF-8: Windows' names are UTF-16 letters.
  FilePanel.ANameKeepsItsBytesAndIsShownInCodePage437
  # The state folder as the POSIX side names it (XDG_STATE_HOME or HOME,
  # "/eep/backups/"), and its reasons when there is none.
  Backups.AFolderKeepsItsNewestHundredAndTheOtherFolderIsApart
  Backups.WhenNoFolderCanBeHadTheReasonNamesTheDirectory
  # A symbolic link: making one takes a right wine's user does not have.
  DumpFiles.ALinkPlantedInTheDumpDirectoryIsReplacedAndItsTargetUntouched
  # A directory read as a stream: Windows' C runtime refuses to open it,
  # so the failed read it is there for never comes.
  EepFile.AFailedReadIsReportedAndNotTakenForTheEnd
  # Its messages name the help file by its whole name, which in wine's
  # Temp folder (C:/users/NAME/Temp) is too long for one line of the panel.
  HelpViewerTest.FailureMessages
  )

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${EEP_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB shared_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*_test.cpp)
list(FILTER shared_sources EXCLUDE REGEX "/tests/(e2e|lint|support|windows)/")
foreach(name IN LISTS EEP_LINUX_ONLY_TESTS)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/tests/${name}.cpp)
    message(FATAL_ERROR "cmake/windows_tests.cmake leaves out tests/${name}.cpp, which is not there")
  endif()
  list(REMOVE_ITEM shared_sources ${CMAKE_SOURCE_DIR}/tests/${name}.cpp)
endforeach()
file(GLOB windows_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*.cpp)
file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp
                                            ${CMAKE_SOURCE_DIR}/tests/support/windows/*.cpp)
add_executable(eep_windows_tests ${shared_sources} ${windows_sources} ${support_sources})
target_link_libraries(eep_windows_tests PRIVATE eep_app gtest)
eep_sees_floor(eep_windows_tests app)
target_include_directories(eep_windows_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(eep_windows_tests PRIVATE
  -include ${CMAKE_SOURCE_DIR}/tests/support/windows/posix_calls.h)
target_compile_definitions(eep_windows_tests PRIVATE
  EEP_BINARY_DIR="${CMAKE_BINARY_DIR}" EEP_SOURCE_DIR="${CMAKE_SOURCE_DIR}" EEP_VERSION="${PROJECT_VERSION}")
list(JOIN EEP_LINUX_ONLY_CASES ":" linux_only_cases)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/tests/support/windows/main.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS EEP_LINUX_ONLY_CASES="${linux_only_cases}")
