# The Windows zip (cpack -G ZIP in the cross build):
# orvtools-<version>-win64.zip holds one folder with the programs (prnview
# with the fonts it draws with in fonts/, and their copyright), README.txt
# (README-windows.txt, for a Windows user), LICENSE.txt, the manual pages
# as text in manual/ and the samples in samples/. The texts have CR LF line
# ends and names that Windows opens; the manual pages say what they say of
# Windows, in plain ASCII, so that Notepad and type show them right. The
# programs stand at the top of the folder.
# The manual texts are made with groff; without it the zip has none.
find_program(ORV_GROFF groff)
set(texts)
if(ORV_GROFF)
  foreach(page ${ORV_BUILT_PROGRAMS})
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.1)
    add_custom_command(OUTPUT ${page}.txt
      COMMAND ${CMAKE_COMMAND} -DGROFF=${ORV_GROFF} -DPAGE=${source} -DOUT=${page}.txt
              -P ${CMAKE_CURRENT_SOURCE_DIR}/mantext.cmake
      DEPENDS ${source} mantext.cmake ascii.tr VERBATIM)
    list(APPEND texts ${CMAKE_CURRENT_BINARY_DIR}/${page}.txt)
  endforeach()
else()
  message(STATUS "Manual texts left out of the zip: no groff (Debian package groff-base)")
endif()
# README.txt is written for a Windows user, with the zip's folder name.
configure_file(README-windows.txt README-windows.txt @ONLY)
set(notes)
foreach(pair ${CMAKE_CURRENT_BINARY_DIR}/README-windows.txt:README.txt ${PROJECT_SOURCE_DIR}/LICENSE:LICENSE.txt)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 note)
  add_custom_command(OUTPUT ${note}
    COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${note} -P ${CMAKE_CURRENT_SOURCE_DIR}/crlf.cmake
    DEPENDS ${source} crlf.cmake VERBATIM)
  list(APPEND notes ${CMAKE_CURRENT_BINARY_DIR}/${note})
endforeach()
# prnview's fonts (preview/CMakeLists.txt) with their copyright.
set(fontnotes)
if(TARGET prnview)
  add_custom_command(OUTPUT DejaVu-copyright.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${ORV_DEJAVU_COPYRIGHT} -DOUT=DejaVu-copyright.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/crlf.cmake
    DEPENDS ${ORV_DEJAVU_COPYRIGHT} crlf.cmake VERBATIM)
  set(fontnotes ${CMAKE_CURRENT_BINARY_DIR}/DejaVu-copyright.txt)
  install(FILES ${fontnotes} DESTINATION fonts)
endif()
add_custom_target(packaging_files ALL DEPENDS ${texts} ${notes} ${fontnotes})

orv_install_built("${program_files};${texts};${notes}")
install(TARGETS ${ORV_BUILT_PROGRAMS} RUNTIME DESTINATION .)
if(texts)
  install(FILES ${texts} DESTINATION manual)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/ORV.EXE ${PROJECT_SOURCE_DIR}/examples/GLIM.KEY DESTINATION samples)
install(FILES ${notes} DESTINATION .)

set(CPACK_PACKAGE_NAME orvtools)
set(CPACK_PACKAGE_VENDOR "orvtools developers")
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME orvtools-${PROJECT_VERSION}-win64)
include(CPack)
