# The game's rooms include downwards: a file of src/ROOM/ includes headers of the platform and of
# rooms on ROOM's floor or below it, never of a room above, nor of the app or the synthesiser.
# The floors are read from the table under "## The game's rooms" in ARCHITECTURE.md, rows
# "| N | `room`, `room` | ...", floor 1 at the bottom. A room of the table without a folder
# fails as well, so the table cannot rot. Other folders of src/ are no game rooms.
#
#   cmake -DARCHITECTURE=ARCHITECTURE.md -DSRC=src -P room_order.cmake

cmake_minimum_required(VERSION 3.25)

get_filename_component(SRC "${SRC}" ABSOLUTE)
get_filename_component(ARCHITECTURE "${ARCHITECTURE}" ABSOLUTE)
set(_errors)

include("${CMAKE_CURRENT_LIST_DIR}/../support/room_floors.cmake")
ember_read_room_floors("${ARCHITECTURE}" "The game's rooms")

set(_count 0)
foreach(_room IN LISTS _rooms)
  if(NOT IS_DIRECTORY "${SRC}/${_room}")
    list(APPEND _errors "the table names a room ${_room}, which has no folder")
    continue()
  endif()
  file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/${_room}/*.h" "${SRC}/${_room}/*.cpp")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    math(EXPR _count "${_count} + 1")
    file(STRINGS "${SRC}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_line IN LISTS _includes)
      string(REGEX MATCH "\"([^\"]+)\"" _ "${_line}")
      set(_header "${CMAKE_MATCH_1}")
      if(_header MATCHES "^platform/")
        continue()
      endif()
      string(REGEX MATCH "^([a-z_]+)/" _ "${_header}")
      set(_to "${CMAKE_MATCH_1}")
      if(NOT DEFINED _floor_${_to})
        list(APPEND _errors "${_file} includes ${_header}, of no game room")
      elseif(_floor_${_to} GREATER _floor_${_room})
        string(CONCAT _fault "${_file} includes ${_header}, a room above it "
          "(${_to} is on floor ${_floor_${_to}}, ${_room} on ${_floor_${_room}})")
        list(APPEND _errors "${_fault}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_errors)
  list(LENGTH _errors _errorCount)
  list(JOIN _errors "\n  " _list)
  message(FATAL_ERROR
    "The order of the game's rooms (${ARCHITECTURE}) is broken, ${_errorCount} times:\n  ${_list}")
endif()
message(STATUS "${_count} files of the game include no room above their own")
