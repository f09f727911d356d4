# A text file with CR LF line ends for the Windows zip; one that is not
# plain ASCII gets the UTF-8 byte order mark, by which Notepad knows it:
#   cmake -DIN=README.md -DOUT=README.txt -P crlf.cmake
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(NOT text MATCHES "^[\t\r\n -~]*$")
  string(ASCII 239 187 191 bom)
  string(PREPEND text "${bom}")
endif()
file(WRITE ${OUT} "${text}")
