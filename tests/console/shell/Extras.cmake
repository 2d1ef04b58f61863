# Tests of the parts beside the screen framework: customisation, help, language, program list.
if(TARGET vrlm_extras)
  vrlm_test(NAME shell_ExtrasTables_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtrasTables_test.cpp
    LIBS vrlm_extras GUI)
endif()
if(TARGET vrlm_extras AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME shell_ExtrasDialogs_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtrasDialogs_test.cpp
    LIBS vrlm_extras vrlm_framework_testsupport GUI)
endif()
if(TARGET vrlm_extras_parts AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME shell_ExtrasParts_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtrasParts_test.cpp
    LIBS vrlm_extras_parts vrlm_framework_testsupport GUI)
endif()
if(TARGET vrlm_extras)
  vrlm_test(NAME shell_ProgramListTexts_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ProgramListTexts_test.cpp
    LIBS vrlm_extras)
endif()
