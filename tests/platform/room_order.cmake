# The platform's rooms include downwards: a file of src/platform/ROOM/ includes headers of rooms
# on ROOM's floor or below it, never above, and nothing outside the platform (the game, the app,
# the synthesiser). The floors are read from the table under "## The platform's rooms" in
# ARCHITECTURE.md, rows "| N | `room`, `room` | ...", floor 1 at the bottom. A room folder the
# table leaves out, or a room of the table without a folder, fails as well, so neither can rot.
# Files directly in src/platform/ are the module lists, which stand above the rooms they name.
#
#   cmake -DARCHITECTURE=ARCHITECTURE.md -DPLATFORM=src/platform -P room_order.cmake

cmake_minimum_required(VERSION 3.25)

get_filename_component(PLATFORM "${PLATFORM}" ABSOLUTE)
get_filename_component(ARCHITECTURE "${ARCHITECTURE}" ABSOLUTE)
set(_errors)

include("${CMAKE_CURRENT_LIST_DIR}/../support/room_floors.cmake")
ember_read_room_floors("${ARCHITECTURE}" "The platform's rooms")

file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${PLATFORM}" "${PLATFORM}/*")
set(_folders)
foreach(_entry IN LISTS _entries)
  if(IS_DIRECTORY "${PLATFORM}/${_entry}")
    list(APPEND _folders "${_entry}")
    if(NOT DEFINED _floor_${_entry})
      list(APPEND _errors "the room ${_entry} has no floor in the table")
    endif()
  endif()
endforeach()
foreach(_room IN LISTS _rooms)
  if(NOT _room IN_LIST _folders)
    list(APPEND _errors "the table names a room ${_room}, which has no folder")
  endif()
endforeach()

file(GLOB_RECURSE _files RELATIVE "${PLATFORM}" "${PLATFORM}/*.h" "${PLATFORM}/*.cpp")
list(SORT _files)
foreach(_file IN LISTS _files)
  if(NOT _file MATCHES "^([a-z_]+)/")
    continue()  # a module list
  endif()
  set(_room "${CMAKE_MATCH_1}")
  if(NOT DEFINED _floor_${_room})
    continue()  # reported above
  endif()
  file(STRINGS "${PLATFORM}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_line IN LISTS _includes)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${_line}")
    set(_header "${CMAKE_MATCH_1}")
    if(_header MATCHES "^platform/([a-z_]+)/")
      set(_to "${CMAKE_MATCH_1}")
      if(NOT DEFINED _floor_${_to})
        list(APPEND _errors "${_file} includes ${_header}, of a room the table does not know")
      elseif(_floor_${_to} GREATER _floor_${_room})
        string(CONCAT _fault "${_file} includes ${_header}, a room above it "
          "(${_to} is on floor ${_floor_${_to}}, ${_room} on ${_floor_${_room}})")
        list(APPEND _errors "${_fault}")
      endif()
    elseif(_header MATCHES "/")
      list(APPEND _errors "${_file} includes ${_header}, from outside the platform")
    endif()
  endforeach()
endforeach()

if(_errors)
  list(LENGTH _errors _count)
  list(JOIN _errors "\n  " _text)
  message(FATAL_ERROR
    "The order of the platform's rooms (${ARCHITECTURE}) is broken, ${_count} times:\n  ${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "${_count} files of the platform include no room above their own")
