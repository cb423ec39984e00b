# Each desktop file passes its validator, and the files name one another: the menu entry
# opens the MIME type that the MIME package gives *.vpm, shows an icon that exists, and is
# the one the AppStream description launches.
# cmake -DPACKAGING=<packaging folder> -DWORK=<scratch folder> -P validate.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

one_file(desktop ${PACKAGING} "*.desktop")
one_file(metainfo ${PACKAGING} "*.metainfo.xml")
file(GLOB mime_package ${PACKAGING}/*.xml)
list(REMOVE_ITEM mime_package ${metainfo})

require_tool(desktop_validate desktop-file-validate desktop-file-utils)
execute_process(COMMAND ${desktop_validate} ${desktop} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Its warnings and hints go to the output with exit status 0: they fail here too.
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${desktop} (${rc}):\n${out}${err}")
endif()

require_tool(appstreamcli appstreamcli appstream)
execute_process(COMMAND ${appstreamcli} validate --no-net ${metainfo}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate ${metainfo} (${rc}):\n${out}${err}")
endif()

mime_type_of_vpm(type ${mime_package} ${WORK})

file(STRINGS ${desktop} mime_line REGEX "^MimeType=")
string(REGEX REPLACE "^MimeType=" "" desktop_types "${mime_line}")
string(REPLACE "\\;" ";" desktop_types "${desktop_types}")  # file(STRINGS) escapes the separators
if(NOT "${type}" IN_LIST desktop_types)
  message(FATAL_ERROR "${desktop} does not open ${type} (MimeType=${desktop_types})")
endif()
file(STRINGS ${desktop} exec_line REGEX "^Exec=")
if(NOT exec_line MATCHES "%[fFuU]")
  message(FATAL_ERROR "${desktop} does not pass the file to open: ${exec_line}")
endif()

file(STRINGS ${desktop} icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon_line}")
if(NOT EXISTS ${PACKAGING}/${icon}.svg)
  message(FATAL_ERROR "${desktop} shows icon ${icon}, which has no ${icon}.svg")
endif()

file(READ ${metainfo} description)
get_filename_component(desktop_id ${desktop} NAME)
get_filename_component(metainfo_name ${metainfo} NAME)
string(REGEX REPLACE "\\.metainfo\\.xml$" "" component_id ${metainfo_name})
foreach(expected IN ITEMS "<id>${component_id}</id>"
                          "<launchable type=\"desktop-id\">${desktop_id}</launchable>"
                          "<mediatype>${type}</mediatype>")
  string(FIND "${description}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${metainfo} lacks ${expected}")
  endif()
endforeach()
