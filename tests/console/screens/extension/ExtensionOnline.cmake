# An extension name changed online on the numbering plan screen, followed by the extension main
# screen, against the simulator.
if(TARGET vrlm_screens_extension_a AND TARGET vrlm_screens_system_b AND TARGET vrlm_console_parts
   AND TARGET vrlm_shell_setup AND TARGET pbxsim_core)
  vrlm_test(NAME screens_ExtOnlineNames_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ExtOnlineNames_test.cpp
    LIBS vrlm_console_parts vrlm_shell_setup pbxsim_core "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_a>"
         "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_system_b>"
    GUI TIMEOUT 180 SERIAL)
  target_compile_definitions(screens_ExtOnlineNames_test PRIVATE
    VRLM_SYSTEM_LINES="${PROJECT_SOURCE_DIR}/tools/pbxsim/data/system-lines.txt")
endif()
