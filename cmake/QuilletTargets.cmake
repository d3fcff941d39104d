# Every source folder is one library whose sources are the folder's own *.cpp files,
# so adding a file never means editing a shared list.
function(quillet_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_srcs)
    add_library(${name} STATIC ${_srcs} ${_hdrs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# One test binary per tests/ folder: every *_test.cpp in it plus the shared test main.
# GUI test binaries run on the offscreen platform; the others also run in the sanitizer build.
# CORPUS_SHARDS n: the suites named *Corpus* run as n further entries (name_corpus_0 ..),
# each reading every n-th corpus file (tests/support/corpus.h), so ctest -j runs them side by
# side; the entry `name` runs the rest.
function(quillet_test name)
  cmake_parse_arguments(ARG "GUI" "CORPUS_SHARDS" "DEPS" ${ARGN})
  if(ARG_GUI AND NOT QUILLET_GUI)
    return()  # widget tests need the widget libraries
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(_label core)
  if(ARG_GUI)
    set(_label gui)
  endif()
  set(_env "QT_QPA_PLATFORM=offscreen")
  if(ARG_CORPUS_SHARDS)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-*Corpus*)
    math(EXPR _last "${ARG_CORPUS_SHARDS} - 1")
    foreach(_i RANGE ${_last})
      add_test(NAME ${name}_corpus_${_i} COMMAND ${name} --gtest_filter=*Corpus*)
      set_tests_properties(${name}_corpus_${_i} PROPERTIES LABELS ${_label}
        ENVIRONMENT "${_env};QUILLET_CORPUS_SHARD=${_i}/${ARG_CORPUS_SHARDS}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${_label} ENVIRONMENT "${_env}")
endfunction()

# Adds a source folder; a folder named here that is missing is a configure error, not a
# silently smaller program.
macro(quillet_subdir dir)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "Source folder ${dir} has no CMakeLists.txt")
  endif()
  add_subdirectory(${dir})
endmacro()
