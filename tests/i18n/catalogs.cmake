# Every catalog of po/LINGUAS translates every text the sources mark (_(), wxPLURAL,
# tr() and its kin), with no fuzzy or untranslated entry and the same format placeholders
# as the English text.
# cmake -DSOURCE_DIR=<source folder> -DWORK=<scratch folder> -P catalogs.cmake
# gettext's tools report in English here, as the checks below read them.
set(ENV{LC_ALL} C)
set(ENV{LANGUAGE} "")
foreach(tool xgettext msgcmp msgmerge msgfmt)
  find_program(${tool}_program ${tool})
  if(NOT ${tool}_program)
    message(FATAL_ERROR "${tool} is missing: install Debian's gettext")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/audio/*.cpp ${SOURCE_DIR}/audio/*.h
     ${SOURCE_DIR}/base/*.cpp ${SOURCE_DIR}/base/*.h
     ${SOURCE_DIR}/cli/*.cpp ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/core/*.cpp ${SOURCE_DIR}/core/*.h
     ${SOURCE_DIR}/gui/*.cpp ${SOURCE_DIR}/gui/*.h)
list(SORT sources)
# The keywords and format flags po/update.sh uses too.
file(STRINGS ${SOURCE_DIR}/po/xgettext.args options)
execute_process(COMMAND ${xgettext_program} ${options} --force-po -o ${WORK}/tembrix.pot ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xgettext failed (${rc}): ${err}")
endif()
# A template without a single message would pass every catalog: the menus are marked.
file(STRINGS ${WORK}/tembrix.pot menu_id REGEX "^msgid \"&File\"$")
if(NOT menu_id)
  message(FATAL_ERROR "xgettext found no \"&File\" in the sources: are the texts still marked with _()?")
endif()

file(READ ${SOURCE_DIR}/po/LINGUAS linguas)
string(REGEX MATCHALL "[a-zA-Z_@]+" languages "${linguas}")
if(NOT languages)
  message(FATAL_ERROR "po/LINGUAS names no language")
endif()
set(failures "")
foreach(lang IN LISTS languages)
  set(po ${SOURCE_DIR}/po/${lang}.po)
  # Untranslated and fuzzy entries count as missing for msgcmp.
  execute_process(COMMAND ${msgcmp_program} ${po} ${WORK}/tembrix.pot
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failures "${lang}.po lacks messages of the sources:\n${out}${err}\n")
  endif()
  # --check: the header, and format placeholders as the message id has them. The
  # template's flags (c-format where a text holds a placeholder) are merged in first,
  # so a catalog that lost or never had them is checked all the same.
  execute_process(COMMAND ${msgmerge_program} --quiet --no-fuzzy-matching -o ${WORK}/${lang}.po ${po}
                          ${WORK}/tembrix.pot RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failures "msgmerge fails on ${lang}.po: ${err}\n")
    continue()
  endif()
  execute_process(COMMAND ${msgfmt_program} --check --statistics -o ${WORK}/${lang}.mo ${WORK}/${lang}.po
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failures "msgfmt --check fails on ${lang}.po:\n${out}${err}\n")
  elseif(err MATCHES "fuzzy|untranslated" OR NOT err MATCHES "[0-9]+ translated message")
    # msgmerge marks a translation fuzzy whose placeholders differ from the English text's.
    string(APPEND failures "${lang}.po is not fully translated (or a translation's placeholders differ): ${err}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
