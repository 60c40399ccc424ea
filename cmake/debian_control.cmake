# The fields of debian/control that the cpack package shares with the Debian
# source package, so that each is written once: eep_control_field(NAME OUT)
# gives a field of the first stanza that has it (Source before Package), a
# Description as its first line in OUT and the lines after it, without
# their leading space and with " ." as an empty line, in OUT_LONG.
file(READ ${CMAKE_SOURCE_DIR}/debian/control EEP_CONTROL)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/debian/control)

function(eep_control_field name out)
  if(NOT EEP_CONTROL MATCHES "(^|\n)${name}: ([^\n]*)((\n [^\n]*)*)")
    message(FATAL_ERROR "debian/control has no ${name} field")
  endif()
  set(first "${CMAKE_MATCH_2}")
  set(rest "${CMAKE_MATCH_3}")
  set(${out} "${first}" PARENT_SCOPE)
  string(REGEX REPLACE "^\n " "" rest "${rest}")
  string(REPLACE "\n ." "\n" rest "${rest}")
  string(REPLACE "\n " "\n" rest "${rest}")
  set(${out}_LONG "${rest}" PARENT_SCOPE)
endfunction()
