# Tests of the flexible buttons screen.
if(TARGET vrlm_screens_extension_e AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME screens_ExtFlexible_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtFlexible_test.cpp
    LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_e>" GUI)
endif()
