# Tests of the flexible buttons screen's dialogs: CO and PF button dialogs and the copy dialog.
if(TARGET vrlm_screens_extension_f AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME screens_ExtFlexibleDialogs_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtFlexibleDialogs_test.cpp
    LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_f>" GUI)
endif()
