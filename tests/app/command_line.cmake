# cmake -DTEMBRIX=<the executable> -DVERSION=<project version> -P command_line.cmake
cmake_minimum_required(VERSION 3.25)

# Runs the editor with ARGN and no display; fails unless it exits with `rc`, and sets
# `out` and `err` to what it printed.
function(run_tembrix expected_rc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${TEMBRIX} ${ARGN}
                  OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r TIMEOUT 30)
  if(NOT r STREQUAL expected_rc)
    message(SEND_ERROR "tembrix ${ARGN}: exit ${r}, not ${expected_rc}\nout: ${o}\nerr: ${e}")
  endif()
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

run_tembrix(0 --version)
if(NOT out STREQUAL "Tembrix ${VERSION}\n" OR NOT err STREQUAL "")
  message(SEND_ERROR "--version printed [${out}], errors [${err}]")
endif()

foreach(help IN ITEMS --help -h)
  run_tembrix(0 ${help})
  if(NOT out MATCHES "Usage: tembrix .*FILE" OR NOT err STREQUAL "")
    message(SEND_ERROR "${help} printed [${out}], errors [${err}]")
  endif()
endforeach()

run_tembrix(2 --bogus)
if(NOT err MATCHES "bogus" OR NOT err MATCHES "Usage: tembrix" OR NOT out STREQUAL "")
  message(SEND_ERROR "--bogus printed [${out}], errors [${err}]")
endif()
