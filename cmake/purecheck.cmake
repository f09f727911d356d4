# cmake -DFILES=LIST -DTOP=SOURCE_DIR -DSTAMP=FILE -P purecheck.cmake
# Fails, naming the file and the header, where a file of LIST includes a host header or a
# header outside the C++ library; touches STAMP when none does.
cmake_minimum_required(VERSION 3.25)

# The C++ library, less the parts that reach the system themselves: files
# and signals are the host's.
set(library
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfloat charconv chrono
  cinttypes climits clocale cmath compare complex concepts cstdarg cstddef cstdint cstdio cstdlib
  cstring ctime cuchar cwchar cwctype deque exception execution expected format forward_list
  functional initializer_list iomanip ios iosfwd istream iterator limits list locale map memory
  memory_resource new numbers numeric optional ostream queue random ranges ratio regex
  scoped_allocator set source_location span sstream stack stdexcept streambuf string string_view
  system_error tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
  variant vector version)
set(hosts ${TOP}/platform/posix ${TOP}/platform/windows)
set(host_headers)
foreach(host ${hosts})
  file(GLOB headers RELATIVE ${host} ${host}/*.h)
  list(APPEND host_headers ${headers})
endforeach()

function(in_host path result)
  set(${result} FALSE PARENT_SCOPE)
  foreach(host ${hosts})
    cmake_path(IS_PREFIX host "${path}" NORMALIZE inside)
    if(inside)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

file(STRINGS ${FILES} files)
set(faults)
foreach(file ${files})
  cmake_path(GET file PARENT_PATH dir)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "<([^>]+)>")
      set(name ${CMAKE_MATCH_1})
      if(NOT name IN_LIST library)
        list(APPEND faults "${file}: <${name}> is not of the C++ library; the host makes the system's calls")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      set(name ${CMAKE_MATCH_1})
      # Where the compiler finds it: beside the file, else from the top.
      set(found)
      foreach(base ${dir} ${TOP})
        if(NOT found AND EXISTS ${base}/${name})
          set(found ${base}/${name})
        endif()
      endforeach()
      if(found)
        in_host(${found} host)
      else()
        cmake_path(GET name FILENAME bare)
        if(bare IN_LIST host_headers)
          set(host TRUE)
        else()
          set(host FALSE)
        endif()
      endif()
      if(host)
        list(APPEND faults "${file}: \"${name}\" is a host header")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Pure code includes what only the host may:\n  ${text}")
endif()
file(TOUCH ${STAMP})
