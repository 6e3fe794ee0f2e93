# The room tables of ARCHITECTURE.md, read for the room order checks (tests/app/room_order.cmake,
# tests/platform/room_order.cmake): under the heading "## HEADING", rows
# "| N | `room`, `room` | ...", floor 1 at the bottom; the section ends at the next "## ".
#
# ember_read_room_floors(ARCHITECTURE HEADING) sets _rooms (in the table's order) and
# _floor_<room> for each, and appends a room named on two floors to _errors. A file without the
# section, or a section without rows, stops the check.
macro(ember_read_room_floors _architecture _heading)
  file(READ "${_architecture}" _text)
  if(NOT _text MATCHES "\n## ${_heading}\n")
    message(FATAL_ERROR "${_architecture} has no section \"## ${_heading}\"")
  endif()
  string(REGEX REPLACE ".*\n## ${_heading}\n" "" _text "${_text}")
  string(REGEX REPLACE "\n## .*" "" _text "${_text}")
  string(REGEX MATCHALL "\n\\| *[0-9]+ *\\| *`[^\n]*" _rows "${_text}")
  set(_rooms)
  foreach(_row IN LISTS _rows)
    string(REGEX MATCH "^\n?\\| *([0-9]+) *\\|([^|]*)\\|" _ "${_row}")
    set(_floor "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "`[a-z_]+`" _names "${CMAKE_MATCH_2}")
    foreach(_name IN LISTS _names)
      string(REPLACE "`" "" _room "${_name}")
      if(DEFINED _floor_${_room})
        list(APPEND _errors "the room ${_room} is on two floors of the table")
      endif()
      set(_floor_${_room} "${_floor}")
      list(APPEND _rooms "${_room}")
    endforeach()
  endforeach()
  if(NOT _rooms)
    message(FATAL_ERROR "${_architecture}: the section \"## ${_heading}\" has no table")
  endif()
endmacro()
