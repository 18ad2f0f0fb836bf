# Compiler settings shared by every target of the project.
add_library(scrivala_warnings INTERFACE)
target_compile_options(scrivala_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion
  $<$<BOOL:${SCRIVALA_WERROR}>:-Werror>)
target_include_directories(scrivala_warnings INTERFACE ${PROJECT_SOURCE_DIR})

if(SCRIVALA_FUZZ)
  # Coverage for everything the fuzzers link; the fuzzers add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SCRIVALA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# scrivala_library(<name> [QT] SOURCES ... LIBS ...)
# A static library of the project. Plain model libraries never name QT.
function(scrivala_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC scrivala_warnings ${ARG_LIBS})
  if(ARG_QT)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()
endfunction()

# scrivala_add_test(<name> [QT] SOURCES ... LIBS ...)
# A GoogleTest executable registered with CTest. Every test finds the source tree
# and the program folder in SCRIVALA_SOURCE_DIR and SCRIVALA_BIN_DIR; QT tests get a
# QApplication on the offscreen platform and settings stores in a temporary folder.
function(scrivala_add_test name)
  if(NOT SCRIVALA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE scrivala_warnings ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE scrivala_qt_test_main Qt6::Test)
    # A widget test may create the grid, which is tried first by the trial program beside the test.
    if(TARGET scrivala-libtrial)
      add_dependencies(${name} scrivala-libtrial)
    endif()
  else()
    target_link_libraries(${name} PRIVATE scrivala_test_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    DISCOVERY_TIMEOUT 60)
endfunction()

# scrivala_add_bench(<name> SOURCES ... LIBS ...)
function(scrivala_add_bench name)
  if(NOT SCRIVALA_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE scrivala_warnings ${ARG_LIBS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# scrivala_add_fuzzer(<name> SOURCES ... LIBS ...)
# A libFuzzer target; scripts/test.sh runs every fuzz_* program briefly, with the
# seed corpus fuzz/corpus/<name> when it exists.
function(scrivala_add_fuzzer name)
  if(NOT SCRIVALA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE scrivala_warnings ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# add_subdirectory for each listed folder that holds a CMakeLists.txt.
function(scrivala_add_existing_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
