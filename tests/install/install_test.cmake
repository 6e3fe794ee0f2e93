# Installs the build into a fresh prefix and plays the installed game from a folder that is
# neither the build nor the prefix: it must find its data beside its executable.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${err}")
endif()

set(assets "${PREFIX}/share/ember/assets")
foreach(f bin/ember share/ember/assets/scenes/Menu.json share/ember/assets/sprite_outlines.cache
    share/ember/assets/sounds/boost.wav share/applications/ember.desktop
    share/icons/hicolor/scalable/apps/ember.svg share/icons/hicolor/256x256/apps/ember.png)
  if(NOT EXISTS "${PREFIX}/${f}")
    fail("the install has no ${f}")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/ember.desktop" desktop)
foreach(line "Name=Ember" "Exec=ember" "Icon=ember" "Comment=En liten låga lös i skolan")
  string(FIND "${desktop}" "${line}" at)
  if(at LESS 0)
    fail("ember.desktop has no line \"${line}\"")
  endif()
endforeach()

# A PNG's header holds its width and height as big-endian numbers at bytes 16 and 20.
file(READ "${PREFIX}/share/icons/hicolor/256x256/apps/ember.png" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000010000000100")
  fail("the icon's bitmap is not 256x256 (header ${header})")
endif()

# Somewhere else, with no EMBER_ASSETS to point the way.
set(elsewhere "${PREFIX}-elsewhere")
file(REMOVE_RECURSE "${elsewhere}")
file(MAKE_DIRECTORY "${elsewhere}")
set(ember "${CMAKE_COMMAND}" -E env --unset=EMBER_ASSETS "${PREFIX}/bin/ember")

execute_process(COMMAND ${ember} check WORKING_DIRECTORY "${elsewhere}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "files checked, no errors")
  fail("the installed `ember check` failed (${rc}): ${out}${err}")
endif()

execute_process(COMMAND ${ember} sim --rounds 1 --json WORKING_DIRECTORY "${elsewhere}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^{.*\"outcome\"")
  fail("the installed `ember sim` failed (${rc}): ${out}${err}")
endif()

# The data it read was the installed copy: spoil one file there and the check notices.
file(WRITE "${assets}/scenes/Menu.json" "{")
execute_process(COMMAND ${ember} check WORKING_DIRECTORY "${elsewhere}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "Menu.json")
  fail("`ember check` did not read the installed assets (${rc}): ${out}${err}")
endif()

# --assets and EMBER_ASSETS still choose another folder over the installed one.
set(good "${PREFIX}/good-assets")
file(COPY "${BUILD_DIR}/assets/" DESTINATION "${good}")
execute_process(COMMAND ${ember} --assets "${good}" check WORKING_DIRECTORY "${elsewhere}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("`ember --assets DIR check` read the installed assets (${rc}): ${out}${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "EMBER_ASSETS=${good}" "${PREFIX}/bin/ember" check
  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("EMBER_ASSETS did not win over the installed assets (${rc}): ${out}${err}")
endif()

file(REMOVE_RECURSE "${PREFIX}" "${elsewhere}")
