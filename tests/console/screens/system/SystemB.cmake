# Tests of the code table screens, offscreen against the framework's fake host.
if(TARGET vrlm_screens_system_b AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME system_CodeTables_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/CodeTables_test.cpp
    LIBS vrlm_screens_system_b vrlm_framework_testsupport GUI)
endif()
