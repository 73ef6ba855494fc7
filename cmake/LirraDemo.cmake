# The demo material a fresh data folder starts with, made at build time by `lirra-tool demo build`
# from src/resources/demo/course.txt into <build>/share/lirra/demo (beside bin/, where the
# program looks for it: <program folder>/../share/lirra/demo). Rebuilt when the text or the tool
# changes.
set(LIRRA_DEMO_SOURCE ${CMAKE_SOURCE_DIR}/src/resources/demo/course.txt)
set(LIRRA_DEMO_DIR ${CMAKE_BINARY_DIR}/share/lirra/demo)
set(LIRRA_DEMO_STAMP ${CMAKE_BINARY_DIR}/share/lirra/demo.stamp)

qt_add_resources(lirra-tool lirra_demo_source
  PREFIX "/lirra"
  BASE ${CMAKE_SOURCE_DIR}/src/resources
  FILES ${LIRRA_DEMO_SOURCE})

add_custom_command(OUTPUT ${LIRRA_DEMO_STAMP}
  COMMAND lirra-tool demo build ${LIRRA_DEMO_DIR} ${LIRRA_DEMO_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E touch ${LIRRA_DEMO_STAMP}
  DEPENDS lirra-tool ${LIRRA_DEMO_SOURCE}
  COMMENT "Making the demo course in share/lirra/demo"
  VERBATIM)
add_custom_target(lirra_demo ALL DEPENDS ${LIRRA_DEMO_STAMP})
