# The pure layers: code that knows no system call. orv_pure(target) makes
# the target's build fail when one of its sources, or a header of its
# folder, includes a host header (from platform/posix/ or platform/windows/)
# or any header beyond the C++ library's, which is where the system's calls
# come from (<unistd.h>, <windows.h>, <csignal>, <fstream>). The hosts'
# folders are not on a pure target's include path either, so a bare host
# header does not compile there.
set(ORV_PURE_CHECK ${CMAKE_CURRENT_LIST_DIR}/purecheck.cmake)

function(orv_pure target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
    list(APPEND files ${path})
  endforeach()
  file(GLOB headers ${dir}/*.h)
  list(APPEND files ${headers})
  list(REMOVE_DUPLICATES files)
  list(JOIN files "\n" listing)

  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.pure-files)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.pure)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${listing}\n" @ONLY)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFILES=${list_file} -DTOP=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${ORV_PURE_CHECK}
    DEPENDS ${files} ${list_file} ${ORV_PURE_CHECK}
    COMMENT "Checking that ${target} is pure"
    VERBATIM)
  add_custom_target(${target}_pure DEPENDS ${stamp})
  add_dependencies(${target} ${target}_pure)
endfunction()
