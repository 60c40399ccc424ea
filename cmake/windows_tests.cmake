# The unit tests of a Windows build: those of its floors that need nothing
# of the system but the seams, and the Windows side's own in tests/windows/.
# Both lists grow as the floors do. GoogleTest is built for Windows from
# its sources (Debian's googletest package).
set(EEP_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
set(EEP_WINDOWS_UNIT_TESTS
  base/result_test
  channel/organise_test channel/record_test
  image/backup_name_test image/channel_block_test image/decode_test image/layout_test
  image/settings_block_test image/write_plan_test
  file/csv_test
  cli/help_words_test
  os/emergency_cleanup_test os/folder_kinds_test os/memory_failure_test os/printable_test os/typed_line_test
  os/wake_timer_test os/write_text_test
  ui/console_cells_test ui/console_keys_test ui/keys_test
  serial/com_port_parts_test)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${EEP_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(sources "")
foreach(name IN LISTS EEP_WINDOWS_UNIT_TESTS)
  list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/${name}.cpp)
endforeach()
file(GLOB windows_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*.cpp)
add_executable(eep_windows_tests ${sources} ${windows_sources})
target_link_libraries(eep_windows_tests PRIVATE eep_app gtest gtest_main)
eep_sees_floor(eep_windows_tests app)
target_include_directories(eep_windows_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(eep_windows_tests PRIVATE
  EEP_BINARY_DIR="${CMAKE_BINARY_DIR}" EEP_SOURCE_DIR="${CMAKE_SOURCE_DIR}" EEP_VERSION="${PROJECT_VERSION}")
