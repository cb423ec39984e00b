# tembrix_include_root(<target> <name>)
# Gives <target>, and what links it, an include root that holds the calling folder
# under <name> and nothing else of the tree: "<name>/x.h" resolves, a header of a
# target it does not link does not.
function(tembrix_include_root target name)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
