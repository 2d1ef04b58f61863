# Tests of the extension feature screen and its one-jack dialog.
if(TARGET vrlm_screens_extension_c AND TARGET vrlm_framework_testsupport)
  foreach(stem ExtFeature_test ExtFeatureDlg_test)
    vrlm_test(NAME screens_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
      LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_c>" GUI)
  endforeach()
endif()
# Item changes between the open extension and system screens.
if(TARGET vrlm_screens_extension_a AND TARGET vrlm_screens_extension_b AND TARGET vrlm_screens_extension_c
   AND TARGET vrlm_screens_system_a AND TARGET vrlm_screens_system_b AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME screens_ExtBroadcastChains_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtBroadcastChains_test.cpp
    LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_a>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_b>" "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_c>"
    vrlm_screens_system_a vrlm_screens_system_b GUI)
endif()
