# Tests of the extension feature screen and its one-jack dialog.
if(TARGET vrlm_screens_extension_c AND TARGET vrlm_framework_testsupport)
  foreach(stem ExtFeature_test ExtFeatureDlg_test)
    vrlm_test(NAME screens_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
      LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_c>" GUI)
  endforeach()
endif()
