# The printer model: bytes in, pages of positioned text, rules and dots out.
# Pure (no cairo, no files, no host), so it builds, is tested and is fuzzed
# everywhere.
add_library(preview_model STATIC
  ${CMAKE_CURRENT_LIST_DIR}/printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/head.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagemodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/escape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/charset.cpp
)
target_include_directories(preview_model PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(preview_model PUBLIC cp437)
