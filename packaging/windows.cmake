# The Windows zip (cpack -G ZIP in the cross build):
# orvtools-<version>-win64.zip holds one folder with the programs (prnview
# with the fonts it draws with in fonts/), README.md, the licence, the
# manual pages as text in manual/ and the samples in samples/.
find_program(ORV_GROFF groff REQUIRED)
set(texts)
foreach(page ${ORV_BUILT_PROGRAMS})
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.1)
  add_custom_command(OUTPUT ${page}.txt
    COMMAND ${CMAKE_COMMAND} -DGROFF=${ORV_GROFF} -DPAGE=${source} -DOUT=${page}.txt
            -P ${CMAKE_CURRENT_SOURCE_DIR}/mantext.cmake
    DEPENDS ${source} mantext.cmake VERBATIM)
  list(APPEND texts ${CMAKE_CURRENT_BINARY_DIR}/${page}.txt)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${texts})

install(FILES ${texts} DESTINATION manual)
install(FILES ${PROJECT_SOURCE_DIR}/examples/ORV.EXE ${PROJECT_SOURCE_DIR}/examples/GLIM.KEY DESTINATION samples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_PACKAGE_NAME orvtools)
set(CPACK_PACKAGE_VENDOR "orvtools developers")
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME orvtools-${PROJECT_VERSION}-win64)
include(CPack)
