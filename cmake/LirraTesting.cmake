# lirra_add_tests(DIR dir LIBS libs... [DEPENDS targets...]): one test executable per *_test.cpp
# below dir. LIRRA_TOOL names the lirra-tool binary for tests that run it (list it in DEPENDS).
# The test name is the file's path below tests/ with '/' turned into '.', e.g. core.common.time_caption.
# A test whose file name ends in _display_test.cpp runs under xvfb-run with the xcb platform.
find_program(XVFB_RUN xvfb-run REQUIRED)
function(lirra_add_tests)
  cmake_parse_arguments(T "" "DIR" "LIBS;DEPENDS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${T_DIR}/*_test.cpp)
  foreach(src ${tests})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${src})
    string(REGEX REPLACE "_test\\.cpp$" "" name ${rel})
    string(REPLACE "/" "." name ${name})
    set(exe test.${name})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${T_LIBS} lirra_test_support Qt6::Test)
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${exe} PRIVATE LIRRA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                              LIRRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              LIRRA_TOOL="$<TARGET_FILE:lirra-tool>"
                                              LIRRA_DEMO_DIR="${LIRRA_DEMO_DIR}")
    if(T_DEPENDS)
      add_dependencies(${exe} ${T_DEPENDS})
    endif()
    lirra_warnings(${exe})
    if(src MATCHES "_display_test\\.cpp$")
      # Needs a real display with OpenGL: runs on its own virtual X server, drawn by Mesa.
      add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:${exe}>)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;SDL_AUDIODRIVER=dummy")
    else()
      add_test(NAME ${name} COMMAND ${exe})
      # Headless by default, so a plain `ctest` works without a display or a sound card.
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
    endif()
  endforeach()
endfunction()
