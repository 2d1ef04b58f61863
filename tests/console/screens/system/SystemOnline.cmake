# The timers screen online against the simulator.
if(TARGET vrlm_screens_system_a AND TARGET vrlm_console_parts AND TARGET vrlm_shell_setup AND TARGET pbxsim_core)
  vrlm_test(NAME screens_SysOnline_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SysOnline_test.cpp
    LIBS vrlm_console_parts vrlm_shell_setup pbxsim_core "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_system_a>"
    GUI TIMEOUT 240 SERIAL)
  target_compile_definitions(screens_SysOnline_test PRIVATE
    VRLM_SYSTEM_LINES="${PROJECT_SOURCE_DIR}/tools/pbxsim/data/system-lines.txt")
endif()
