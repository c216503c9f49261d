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
