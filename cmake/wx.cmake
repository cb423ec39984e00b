# wxWidgets through wx-config, as two imported targets:
#   wx_base  - wxBase only (strings, files, wxFileConfig); targets that link it alone
#              add wxUSE_GUI=0 themselves
#   wx_gui   - the GUI toolkit on top of it
find_program(WX_CONFIG NAMES wx-config wx-config-gtk3 REQUIRED)

function(_tembrix_wx_target name)
  set(args ${ARGN})
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${args}
                  OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc1)
  execute_process(COMMAND ${WX_CONFIG} --libs ${args}
                  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc2)
  if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0)
    message(FATAL_ERROR "wx-config failed for ${args}")
  endif()
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  set(incs "")
  set(defs "")
  set(opts "")
  foreach(f IN LISTS cflags)
    if(f MATCHES "^-I(.*)")
      list(APPEND incs "${CMAKE_MATCH_1}")
    elseif(f MATCHES "^-DwxUSE_GUI=0$")
      # Not an interface property: a target that links wxBase alone defines it
      # privately, so it does not leak into the window's targets.
    elseif(f MATCHES "^-D(.*)")
      list(APPEND defs "${CMAKE_MATCH_1}")
    else()
      list(APPEND opts "${f}")
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${incs})
  target_compile_definitions(${name} INTERFACE ${defs})
  target_compile_options(${name} INTERFACE ${opts})
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

_tembrix_wx_target(wx_base base)
_tembrix_wx_target(wx_gui core,base)
