# Helpers shared by every folder's CMakeLists.txt.

# velumir_library(<name> [DEPS <targets...>] [SOURCES <extra...>])
# Builds velumir_<name> from the *.cpp files of the calling folder (not its subfolders).
function(velumir_library name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(velumir_${name} STATIC ${srcs} ${A_SOURCES})
  target_include_directories(velumir_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(velumir_${name} PUBLIC ${A_DEPS})
endfunction()

# velumir_test(<label> DEPS <targets...> [RESOURCE_LOCK <name>])
# One test program per tests/<folder>/ from its *.cpp files, each GoogleTest case registered
# in CTest with the folder as label (ctest -L <label>). RESOURCE_LOCK: no two cases of the
# program (or others holding the lock) run at once.
function(velumir_test label)
  cmake_parse_arguments(A "" "RESOURCE_LOCK" "DEPS;SOURCES" ${ARGN})
  set(lock)
  if(A_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${A_RESOURCE_LOCK})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  string(REPLACE "/" "_" tname "test_${label}")
  add_executable(${tname} ${srcs} ${A_SOURCES})
  target_link_libraries(${tname} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${tname} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${tname} PRIVATE
    VELUMIR_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELUMIR_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${tname}
    PROPERTIES LABELS ${label} ${lock}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
endfunction()

# velumir_bench(<name> SOURCES <files...> DEPS <targets...>)
# A Google Benchmark program in bench/, built into build/bench/<name>.
function(velumir_bench name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# Whether the compiler builds libFuzzer programs (clang with -fsanitize=fuzzer).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT DEFINED VELUMIR_HAVE_LIBFUZZER)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles(
    "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }"
    VELUMIR_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()

# velumir_fuzz(<name> HARNESS <file> CORPUS <folder> LABEL <label> DEPS <targets...>
#              [SOURCES <files...>] [INSTRUMENT <libraries...>])
# A fuzzing harness of one reader (LLVMFuzzerTestOneInput). Always built: replay_<name>, the
# harness over every file of the committed seed corpus, run by CTest as fuzz.<name> (labels
# fuzz and <label>); a crash or a failed check of the harness fails it. SOURCES are reader
# sources of a library the harness does not link. Where the compiler has libFuzzer, also
# fuzz_<name> (scripts/fuzz runs them all), with every source of the INSTRUMENT libraries
# compiled in, so that the fuzzer sees their coverage. A library is compiled in whole: then the
# program defines all that the library's archive does and never takes a member of it, which
# would define part of it twice (the libraries build as one unit each).
function(velumir_fuzz name)
  cmake_parse_arguments(A "" "HARNESS;CORPUS;LABEL" "DEPS;SOURCES;INSTRUMENT" ${ARGN})
  add_executable(replay_${name} ${A_HARNESS} ${A_SOURCES}
                 ${PROJECT_SOURCE_DIR}/tests/support/fuzz/FuzzReplay.cpp)
  target_include_directories(replay_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(replay_${name} PRIVATE ${A_DEPS})
  add_test(NAME fuzz.${name} COMMAND replay_${name} ${A_CORPUS})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS "fuzz;${A_LABEL}")
  if(NOT VELUMIR_HAVE_LIBFUZZER)
    return()
  endif()
  set(srcs)
  foreach(library IN LISTS A_INSTRUMENT)
    get_target_property(library_srcs ${library} SOURCES)
    list(APPEND srcs ${library_srcs})
  endforeach()
  add_executable(fuzz_${name} ${A_HARNESS} ${A_SOURCES} ${srcs})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${name} PRIVATE ${A_DEPS} ${CMAKE_DL_LIBS})
  set_property(GLOBAL APPEND PROPERTY VELUMIR_FUZZ_TARGETS fuzz_${name})
  set_property(GLOBAL APPEND PROPERTY VELUMIR_FUZZ_CORPORA "${name}=${A_CORPUS}")
endfunction()
