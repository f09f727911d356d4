# Cross-building 64-bit Windows console programs with Debian's mingw-w64
# (g++-mingw-w64-x86-64). The POSIX-thread variant of the compiler is used
# where installed: std::thread and std::mutex need it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
foreach(lang C CXX)
  if(lang STREQUAL C)
    set(tool gcc)
  else()
    set(tool g++)
  endif()
  find_program(CMAKE_${lang}_COMPILER NAMES ${triplet}-${tool}-posix ${triplet}-${tool} REQUIRED)
endforeach()
find_program(CMAKE_RC_COMPILER NAMES ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The test programs run under Wine (tests/CMakeLists.txt).
find_program(ORV_WINE NAMES wine)
