# One static library per folder of FLOORS, each linked to the folders of the
# floor below it (and so to every lower one). A folder's sources see, on
# their include path, only a directory of links to their own folder and the
# folders of the lower floors: an #include that runs up or sideways does not
# compile.

file(STRINGS ${CMAKE_SOURCE_DIR}/FLOORS eep_floor_lines)
set(eep_floors_top_down "")
foreach(line IN LISTS eep_floor_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    string(REPLACE " " ";" line "${line}")
    list(FILTER line EXCLUDE REGEX "^$")
    list(JOIN line "," floor)
    list(APPEND eep_floors_top_down "${floor}")
  endif()
endforeach()
set(eep_floors ${eep_floors_top_down})
list(REVERSE eep_floors)  # bottom up
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/FLOORS)

set(EEP_FLOOR_INCLUDES ${CMAKE_BINARY_DIR}/floors)

# The system's side of each seam lives in a subfolder of its folder:
# posix/ on Linux, windows/ on Windows; the build takes the one it is for.
if(WIN32)
  set(EEP_PLATFORM windows)
else()
  set(EEP_PLATFORM posix)
endif()
# The folders a Windows build has, bottom up: every one, each with its
# system calls behind its seams. A folder left out would be Linux's alone.
set(EEP_WINDOWS_FOLDERS base text os program channel serial image file clone ui hypertext dialogs menu cli app)
# The Windows libraries beyond kernel32 that a folder's windows/ side calls,
# linked to its library so that they follow it on every link line.
set(EEP_WINDOWS_LIBRARIES_os ws2_32)
set(EEP_WINDOWS_LIBRARIES_serial ws2_32 setupapi advapi32)
set(EEP_WINDOWS_LIBRARIES_ui user32)

# Makes dir hold exactly the links named in folders, each to its source
# folder. Only links are ever removed: the directory never holds anything else.
function(eep_make_include_dir dir folders)
  file(MAKE_DIRECTORY ${dir})
  file(GLOB present RELATIVE ${dir} ${dir}/*)
  foreach(name IN LISTS present)
    if(NOT name IN_LIST folders AND IS_SYMLINK ${dir}/${name})
      file(REMOVE ${dir}/${name})
    endif()
  endforeach()
  foreach(name IN LISTS folders)
    if(NOT EXISTS ${dir}/${name})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${name} ${dir}/${name} SYMBOLIC)
    endif()
  endforeach()
endfunction()

set(below "")        # every folder of the lower floors
set(floor_below "")  # the folders of the floor right below
foreach(floor IN LISTS eep_floors)
  string(REPLACE "," ";" folders "${floor}")
  foreach(folder IN LISTS folders)
    eep_make_include_dir(${EEP_FLOOR_INCLUDES}/${folder} "${below};${folder}")
    set_property(GLOBAL PROPERTY EEP_SEES_${folder} "${below};${folder}")
    if(WIN32 AND NOT folder IN_LIST EEP_WINDOWS_FOLDERS)
      continue()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
                                        ${CMAKE_SOURCE_DIR}/${folder}/${EEP_PLATFORM}/*.cpp)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/app/main.cpp)
    if(sources)
      add_library(eep_${folder} STATIC ${sources})
      target_include_directories(eep_${folder} PRIVATE ${EEP_FLOOR_INCLUDES}/${folder})
      set(link PUBLIC)
    else()  # headers only
      add_library(eep_${folder} INTERFACE)
      set(link INTERFACE)
    endif()
    if(WIN32 AND EEP_WINDOWS_LIBRARIES_${folder})
      target_link_libraries(eep_${folder} ${link} ${EEP_WINDOWS_LIBRARIES_${folder}})
    endif()
    foreach(lower IN LISTS floor_below)
      if(TARGET eep_${lower})
        target_link_libraries(eep_${folder} ${link} eep_${lower})
      endif()
    endforeach()
  endforeach()
  list(APPEND below ${folders})
  set(floor_below ${folders})
endforeach()

# The curses library is the screen's alone.
if(TARGET eep_ui)
  target_include_directories(eep_ui PRIVATE ${CURSES_INCLUDE_DIRS})
  target_link_libraries(eep_ui PUBLIC ${CURSES_LIBRARIES})
endif()

# A program or test that uses folder and what lies below it; with a third
# argument, the program's own folder outside the floors (sim) as well.
function(eep_sees_floor target folder)
  if(ARGC GREATER 2)
    get_property(sees GLOBAL PROPERTY EEP_SEES_${folder})
    eep_make_include_dir(${EEP_FLOOR_INCLUDES}/${ARGV2} "${sees};${ARGV2}")
    target_include_directories(${target} PRIVATE ${EEP_FLOOR_INCLUDES}/${ARGV2})
  else()
    target_include_directories(${target} PRIVATE ${EEP_FLOOR_INCLUDES}/${folder})
  endif()
endfunction()
