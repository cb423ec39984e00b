# `cmake --install` into a scratch prefix puts the programs and every desktop file in
# its XDG place, each icon at the size its folder says, and leaves a MIME database
# that knows *.vpm. The installed tembrix-vpm finds its installed sound helper.
# cmake -DBUILD_DIR=<build folder> -DPACKAGING=<packaging folder> -DWORK=<scratch folder> -P install.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
# An install into a staging folder (DESTDIR) leaves the MIME database alone; this one does not stage.
set(ENV{DESTDIR} "")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

one_file(desktop ${PACKAGING} "*.desktop")
one_file(metainfo ${PACKAGING} "*.metainfo.xml")
file(GLOB mime_package ${PACKAGING}/*.xml)
list(REMOVE_ITEM mime_package ${metainfo})
get_filename_component(desktop ${desktop} NAME)
get_filename_component(metainfo ${metainfo} NAME)
get_filename_component(mime_package ${mime_package} NAME)

set(expected
  bin/tembrix
  bin/tembrix-vpm
  share/applications/${desktop}
  share/metainfo/${metainfo}
  share/mime/packages/${mime_package}
  share/icons/hicolor/scalable/apps/tembrix.svg)
file(GLOB sizes RELATIVE ${PACKAGING}/icons ${PACKAGING}/icons/*)
foreach(size IN LISTS sizes)
  list(APPEND expected share/icons/hicolor/${size}/apps/tembrix.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "cmake --install did not put ${path} in place")
  endif()
endforeach()

# A PNG's width and height are the two 32-bit big-endian numbers at byte 16.
foreach(size IN LISTS sizes)
  file(READ ${prefix}/share/icons/hicolor/${size}/apps/tembrix.png header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${header} 0 8 w)
  string(SUBSTRING ${header} 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT "${w}x${h}" STREQUAL size)
    message(FATAL_ERROR "the ${size} icon is ${w}x${h}")
  endif()
endforeach()

# A sound command runs in the helper, which tembrix-vpm looks for where the install put it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=disk HOME=${WORK}/home XDG_CONFIG_HOME=${WORK}/xdg
                        ${prefix}/bin/tembrix-vpm devices
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^playback\t")
  message(FATAL_ERROR "the installed tembrix-vpm cannot run its sound commands (${rc}):\n${out}${err}")
endif()

file(STRINGS ${prefix}/share/mime/globs2 globs REGEX ":\\*\\.vpm$")
if(globs STREQUAL "")
  message(FATAL_ERROR "the installed MIME database does not know *.vpm")
endif()
