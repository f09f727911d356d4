# A manual page as plain text with CR LF line ends, for the Windows zip:
#   cmake -DGROFF=groff -DPAGE=page.1 -DOUT=page.txt -P mantext.cmake
execute_process(COMMAND ${GROFF} -t -man -Tutf8 -P-cbou ${PAGE}
  OUTPUT_VARIABLE text RESULT_VARIABLE failed ENCODING UTF-8)
if(failed)
  message(FATAL_ERROR "groff failed on ${PAGE}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
