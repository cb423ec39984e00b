# tembrix_embed_file(TARGET <target> INPUT <file> SYMBOL <name> COMMENT <text>)
# Compiles the exact bytes of <file> into <target> as `<name>[]` and `<name>_size`
# (see embed.cmake). The generated source gets an object library of the calling
# directory, since a custom command's output belongs to a target of its own folder.
function(tembrix_embed_file)
  cmake_parse_arguments(E "" "TARGET;INPUT;SYMBOL;COMMENT" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_SYMBOL}_data.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${E_INPUT} -DOUTPUT=${out}
            -DSYMBOL=${E_SYMBOL} -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${E_INPUT} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "${E_COMMENT}")
  add_library(${E_SYMBOL}_data OBJECT ${out})
  target_sources(${E_TARGET} PRIVATE $<TARGET_OBJECTS:${E_SYMBOL}_data>)
endfunction()
