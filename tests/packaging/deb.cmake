# The Debian package as `cpack -G DEB` makes it from the build: every file in its
# Debian place, Depends computed from the programs' libraries, the programs working
# from an unpacked copy, and no lintian error.
# cmake -DBUILD_DIR=<build folder> -DWORK=<scratch folder> -P deb.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
require_tool(dpkg_deb dpkg-deb dpkg)
require_tool(lintian lintian lintian)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}/out
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}${err}")
endif()
one_file(deb ${WORK}/out "tembrix_*.deb")
get_filename_component(deb_name ${deb} NAME)
file(STRINGS ${BUILD_DIR}/CMakeCache.txt version_line REGEX "^CMAKE_PROJECT_VERSION:")
string(REGEX REPLACE ".*=" "" version "${version_line}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT deb_name STREQUAL "tembrix_${version}_${arch}.deb")
  message(FATAL_ERROR "the package is named ${deb_name}, not tembrix_${version}_${arch}.deb")
endif()

# Every file where Debian keeps it, and nothing under /usr/local or the build's paths.
execute_process(COMMAND ${dpkg_deb} -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed on ${deb_name}")
endif()
set(expected
  ./usr/bin/tembrix
  ./usr/bin/tembrix-vpm
  ./usr/libexec/tembrix/tembrix-vpm-sound
  ./usr/share/applications/tembrix.desktop
  ./usr/share/mime/packages/tembrix.xml
  ./usr/share/metainfo/io.github.tembrix.Tembrix.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/tembrix.svg
  ./usr/share/icons/hicolor/48x48/apps/tembrix.png
  ./usr/share/man/man1/tembrix.1.gz
  ./usr/share/man/man1/tembrix-vpm.1.gz
  ./usr/share/locale/de/LC_MESSAGES/tembrix.mo
  ./usr/share/doc/tembrix/copyright
  ./usr/share/doc/tembrix/changelog.gz)
foreach(path IN LISTS expected)
  string(REPLACE "." "\\." pattern "${path}")
  if(NOT listing MATCHES " ${pattern}\n")
    message(FATAL_ERROR "${deb_name} lacks ${path}:\n${listing}")
  endif()
endforeach()
if(listing MATCHES " \\./usr/local/|_CPack_Packages|mime/globs|mime/mime\\.cache")
  message(FATAL_ERROR "${deb_name} holds a file outside Debian's places or a generated cache:\n${listing}")
endif()

# Depends names the packages of the libraries the programs link.
execute_process(COMMAND ${dpkg_deb} -f ${deb} Package Version Architecture Depends Recommends
                OUTPUT_VARIABLE control)
# wxWidgets' own texts in the user's language come from Debian's catalogs.
foreach(field "Package: tembrix" "Version: ${version}" "Architecture: ${arch}" "Recommends: wx3.2-i18n")
  string(FIND "${control}" "${field}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the control file lacks '${field}':\n${control}")
  endif()
endforeach()
foreach(library libwxgtk3\\.2 libwxbase3\\.2 libsdl2-2 libsndfile1 libsoxr0 libebur128-1 libespeak-ng1)
  if(NOT control MATCHES "Depends:[^\n]*${library}")
    message(FATAL_ERROR "Depends does not name ${library}:\n${control}")
  endif()
endforeach()

# The programs run from an unpacked copy: the tool finds its sound helper there.
execute_process(COMMAND ${dpkg_deb} -x ${deb} ${WORK}/root RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed on ${deb_name}")
endif()
set(env ${CMAKE_COMMAND} -E env LANG=C LC_ALL=C LANGUAGE= SDL_AUDIODRIVER=disk HOME=${WORK}/home
        XDG_CONFIG_HOME=${WORK}/home/config XDG_STATE_HOME=${WORK}/home/state)
foreach(run "tembrix-vpm;--help;^usage: tembrix-vpm" "tembrix-vpm;devices;^playback\t"
            "tembrix;--version;^Tembrix ${version}\n")
  list(POP_FRONT run program argument pattern)
  execute_process(COMMAND ${env} ${WORK}/root/usr/bin/${program} ${argument}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "the unpacked '${program} ${argument}' answered (${rc}):\n${out}${err}")
  endif()
endforeach()

# The unpacked tool speaks German from the package's own catalog, whatever the build
# folder holds: its help, and a usage error.
set(german ${CMAKE_COMMAND} -E env LANGUAGE=de LC_ALL=de_DE.UTF-8 LANG=C HOME=${WORK}/home
           XDG_CONFIG_HOME=${WORK}/home/config XDG_STATE_HOME=${WORK}/home/state)
foreach(run "--help;^Aufruf: tembrix-vpm COMMAND.*\nBefehle:\n;0" "extract;notes.txt;ist keine \\.vpm-Datei\nAufruf: ;2")
  list(POP_BACK run expected)
  list(POP_BACK run pattern)
  execute_process(COMMAND ${german} ${WORK}/root/usr/bin/tembrix-vpm ${run}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected OR NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "the unpacked 'tembrix-vpm ${run}' under LANGUAGE=de answered (${rc}):\n${out}${err}")
  endif()
endforeach()

# Lintian: no error. Its warnings are listed for whoever reads the log.
execute_process(COMMAND ${lintian} --tag-display-limit 0 ${deb} OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian on ${deb_name}:\n${out}${err}")
if("${out}" MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian reports errors on ${deb_name}")
endif()
file(SIZE ${deb} size)
message(STATUS "${deb_name}: ${size} bytes")
