# A man page renders without a single groff warning, names the program's
# version, and documents every long option the program's --help lists.
#   cmake -DGROFF=... -DPAGE=page.1 -DPROGRAM=binary -DVERSION=x.y.z -P check_man_page.cmake
if(NOT GROFF)
  message(FATAL_ERROR "groff not found; on Debian: apt-get install groff-base")
endif()

execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE warnings OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not render cleanly (status ${status}):\n${warnings}")
endif()

file(READ ${PAGE} text)
string(REGEX MATCH "\n\\.TH [^\n]*" heading "\n${text}")
if(NOT heading MATCHES "\"slab ${VERSION}\"")
  message(FATAL_ERROR "${PAGE}: the .TH line does not name version ${VERSION}:${heading}")
endif()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed with status ${status}")
endif()
string(REGEX MATCHALL "  --[a-z][a-z-]*" options "${help}")
string(REGEX MATCHALL ", --[a-z][a-z-]*" shortened "${help}")
list(APPEND options ${shortened})
foreach(option IN LISTS options)
  string(REGEX REPLACE "^[ ,]+" "" option "${option}")
  string(REPLACE "-" "\\-" roff "${option}")
  string(FIND "${text}" "${roff}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} does not document ${option}")
  endif()
endforeach()
