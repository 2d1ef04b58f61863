# Tests of the extension main screen and its dialog, and the extension group screen.
if(TARGET vrlm_screens_extension_a AND TARGET vrlm_framework_testsupport)
  foreach(stem ExtMain_test ExtMainDlg_test ExtGroup_test)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
      vrlm_test(NAME screens_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
        LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_a>" GUI)
    endif()
  endforeach()
endif()
# The extension main screen online against the simulator.
if(TARGET vrlm_screens_extension_a AND TARGET vrlm_console_parts AND TARGET vrlm_shell_setup AND TARGET pbxsim_core)
  vrlm_test(NAME screens_ExtOnline_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtOnline_test.cpp
    LIBS vrlm_console_parts vrlm_shell_setup pbxsim_core "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_a>"
    GUI TIMEOUT 180 SERIAL)
  target_compile_definitions(screens_ExtOnline_test PRIVATE
    VRLM_SYSTEM_LINES="${PROJECT_SOURCE_DIR}/tools/pbxsim/data/system-lines.txt")
endif()
