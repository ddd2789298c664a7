# numerix_tests(<folder-library> [LIBS ...]): one test executable from the folder's tests/*.cpp,
# linked with the library, what it builds on and the shared test helpers.
function(numerix_tests library)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${library}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${library} ${ARG_LIBS} testing GTest::gtest_main)
  # Whole-program tests find the suite's executables here.
  target_compile_definitions(${target} PRIVATE NUMERIX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
                                               NUMERIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_TIMEOUT 30 PROPERTIES LABELS "${library};${ARG_LABELS}")
endfunction()

# numerix_program(<name> <source> [COMMAND|TOOL] LIBS ...): one of the suite's executables, with
# the command-line answers every program gives.
# The programs are installed together in one libexec folder, where they find each other; a
# COMMAND (numerix-display, numerix-ctl, numerix-solve) goes on PATH; a TOOL for developers is
# not installed.
function(numerix_program name source)
  cmake_parse_arguments(ARG "COMMAND;TOOL" "OUTPUT_NAME" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} command_line)
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(NOT ARG_TOOL)
    add_dependencies(suite ${name})
  endif()
  if(ARG_COMMAND)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  elseif(NOT ARG_TOOL)
    install(TARGETS ${name} RUNTIME DESTINATION ${NUMERIX_LIBEXEC_DIR})
  endif()
endfunction()

# numerix_fuzz_target(<name> <source> LIBS ...): a libFuzzer target of the fuzz build
# (NUMERIX_FUZZ), with its seed corpus in seeds/ beside its source. It lands in fuzz/ of the
# build folder, and fuzz/targets lists it ("name|executable|seeds", one a line) for
# scripts/run-tests, which runs each for a bounded time.
function(numerix_fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz ${name})
  set_property(GLOBAL APPEND PROPERTY numerix_fuzz_targets
               "${name}|${CMAKE_BINARY_DIR}/fuzz/${name}|${CMAKE_CURRENT_SOURCE_DIR}/seeds")
endfunction()
