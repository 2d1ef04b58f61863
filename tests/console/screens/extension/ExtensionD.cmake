# Tests of the DSS console screen.
if(TARGET vrlm_screens_extension_d AND TARGET vrlm_framework_testsupport)
  foreach(stem ExtDSS_test)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
      vrlm_test(NAME screens_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
        LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_d>" GUI)
    endif()
  endforeach()
endif()
# The DSS console screen online against the simulator.
if(TARGET vrlm_screens_extension_d AND TARGET vrlm_console_parts AND TARGET vrlm_shell_setup AND TARGET pbxsim_core)
  vrlm_test(NAME screens_ExtDssOnline_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtDssOnline_test.cpp
    LIBS vrlm_console_parts vrlm_shell_setup pbxsim_core "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_d>"
    GUI TIMEOUT 180 SERIAL)
  target_compile_definitions(screens_ExtDssOnline_test PRIVATE
    VRLM_SYSTEM_LINES="${PROJECT_SOURCE_DIR}/tools/pbxsim/data/system-lines.txt")
endif()
