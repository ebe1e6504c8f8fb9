# Dependencies of the Windows cross build. nlohmann-json is header-only: a
# staging folder holds links to just its headers, because adding /usr/include
# itself would pull the host's glibc headers in. cpp-httplib's complete header
# comes from Debian's source package (scripts/fetch-httplib-source.sh), since
# the -dev package's split header leaves its code to a Linux library.
set(LS_HTTPLIB_DIR "" CACHE PATH "folder holding cpp-httplib's complete httplib.h")
if(NOT EXISTS "${LS_HTTPLIB_DIR}/httplib.h")
  message(FATAL_ERROR "LS_HTTPLIB_DIR must hold httplib.h: scripts/build-windows.sh fetches it")
endif()
set(LS_STAGED_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${LS_STAGED_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${LS_STAGED_INCLUDE}/nlohmann SYMBOLIC)
# Build folders made before linked the -dev package's split header here.
file(REMOVE ${LS_STAGED_INCLUDE}/httplib.h)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LS_STAGED_INCLUDE})

add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED)
target_include_directories(PkgConfig::HTTPLIB SYSTEM INTERFACE ${LS_HTTPLIB_DIR})
target_link_libraries(PkgConfig::HTTPLIB INTERFACE ws2_32)

# The benchmarks need Google Benchmark, which Debian builds for Linux only.
set(LS_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
