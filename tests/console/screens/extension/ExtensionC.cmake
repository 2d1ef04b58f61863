# Tests of the extension feature screen.
if(TARGET vrlm_screens_extension_c AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME screens_ExtFeature_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtFeature_test.cpp
    LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_c>" GUI)
endif()
