# Tests of the extension main screen and its dialog, and the extension group screen.
if(TARGET vrlm_screens_extension_a AND TARGET vrlm_framework_testsupport)
  foreach(stem ExtMain_test ExtMainDlg_test ExtGroup_test)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
      vrlm_test(NAME screens_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
        LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_a>" GUI)
    endif()
  endforeach()
endif()
