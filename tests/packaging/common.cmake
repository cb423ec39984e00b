# Helpers of the packaging checks (cmake -P scripts).
cmake_minimum_required(VERSION 3.25)

# The path of tool NAME in VAR; fails, naming the Debian package, when it is missing.
function(require_tool var name package)
  # One result variable per tool: find_program keeps a found path and would not search again.
  find_program(tool_${name} ${name})
  if(NOT tool_${name})
    message(FATAL_ERROR "${name} not found: install the Debian package ${package}")
  endif()
  set(${var} ${tool_${name}} PARENT_SCOPE)
endfunction()

# The one file of `dir` matching GLOB in VAR; fails unless there is exactly one.
function(one_file var dir glob)
  file(GLOB found ${dir}/${glob})
  list(LENGTH found n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one ${glob} in ${dir}, found ${n}: ${found}")
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# The MIME type that the shared-mime-info package FILE gives to *.vpm, in VAR, as the
# database that update-mime-database builds from it alone says. Messages from the
# tool (it exits 0 even on a broken package) fail the check.
function(mime_type_of_vpm var file work)
  require_tool(update_mime update-mime-database shared-mime-info)
  file(REMOVE_RECURSE ${work}/mime)
  file(COPY ${file} DESTINATION ${work}/mime/packages)
  # With the scratch folder as XDG_DATA_HOME the tool does not warn that it is off the search path.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${work} ${update_mime} ${work}/mime
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "update-mime-database refused ${file} (${rc}):\n${out}${err}")
  endif()
  file(STRINGS ${work}/mime/globs2 globs REGEX ":\\*\\.vpm$")
  if(NOT globs MATCHES "^[0-9]+:([^:]+):")
    message(FATAL_ERROR "no MIME type for *.vpm in ${file}")
  endif()
  set(type ${CMAKE_MATCH_1})
  file(READ ${work}/mime/${type}.xml definition)
  if(NOT definition MATCHES "<comment>[^<]+</comment>")
    message(FATAL_ERROR "the MIME type ${type} has no comment")
  endif()
  set(${var} ${type} PARENT_SCOPE)
endfunction()
