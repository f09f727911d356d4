# A manual page as the Windows build has it (register W), as plain ASCII
# text with CR LF line ends, for the Windows zip:
#   cmake -DGROFF=groff -DPAGE=page.1 -DOUT=page.txt -P mantext.cmake
execute_process(COMMAND ${GROFF} -t -man -Tascii -P-cbou -rW1 ${CMAKE_CURRENT_LIST_DIR}/ascii.tr ${PAGE}
  OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE failed)
if(failed OR warnings)
  message(FATAL_ERROR "groff failed on ${PAGE}: ${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
