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
  find_program(CMAKE_${lang}_COMPILER NAMES ${triplet}-${tool}-posix ${triplet}-${tool})
  if(NOT CMAKE_${lang}_COMPILER)
    message(FATAL_ERROR "No ${triplet}-${tool}-posix: the cross build needs mingw-w64 (Debian package g++-mingw-w64-x86-64)")
  endif()
endforeach()
find_program(CMAKE_RC_COMPILER NAMES ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The test programs run under Wine (tests/CMakeLists.txt).
find_program(ORV_WINE NAMES wine)

# prnview's static cairo stack, which scripts/windows-stack builds in a cache
# outside the source tree. pkg-config looks only there (never at the build
# machine's own libraries) and gives the static libraries' dependencies too;
# the stack is a find root, so that its libraries are found where it says.
if(NOT ORV_WINDOWS_STACK)
  if(DEFINED ENV{ORV_WINDOWS_STACK})
    set(ORV_WINDOWS_STACK $ENV{ORV_WINDOWS_STACK})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(ORV_WINDOWS_STACK $ENV{XDG_CACHE_HOME}/orvtools/windows-stack)
  else()
    set(ORV_WINDOWS_STACK $ENV{HOME}/.cache/orvtools/windows-stack)
  endif()
endif()
set(ORV_WINDOWS_STACK ${ORV_WINDOWS_STACK} CACHE PATH "prnview's static cairo stack (scripts/windows-stack)")
list(APPEND CMAKE_FIND_ROOT_PATH ${ORV_WINDOWS_STACK})
set(ENV{PKG_CONFIG_LIBDIR} ${ORV_WINDOWS_STACK}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "pkg-config's arguments: the static libraries")
