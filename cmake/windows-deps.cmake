# Dependencies of the Windows cross build. nlohmann-json and cpp-httplib are
# header-only: a staging folder holds links to just those headers, because
# adding /usr/include itself would pull the host's glibc headers in.
set(LS_STAGED_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${LS_STAGED_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${LS_STAGED_INCLUDE}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/httplib.h ${LS_STAGED_INCLUDE}/httplib.h SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LS_STAGED_INCLUDE})

add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED)
target_include_directories(PkgConfig::HTTPLIB SYSTEM INTERFACE ${LS_STAGED_INCLUDE})
target_link_libraries(PkgConfig::HTTPLIB INTERFACE ws2_32)

# The benchmarks need Google Benchmark, which Debian builds for Linux only.
set(LS_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
