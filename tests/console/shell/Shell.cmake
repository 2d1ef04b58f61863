# Tests of the application shell.
if(TARGET vrlm_shell)
  vrlm_test(NAME shell_ShellTables_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ShellTables_test.cpp LIBS vrlm_shell)
  target_compile_definitions(shell_ShellTables_test PRIVATE
    VRLM_TOOLBAR_IMAGE="${PROJECT_SOURCE_DIR}/console/res/images/toolbar.png")
endif()
if(TARGET vrlm_console_parts AND TARGET vrlm_shell_setup AND TARGET pbxsim_core AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleApp_test.cpp)
  vrlm_test(NAME shell_ConsoleApp_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ConsoleApp_test.cpp
    LIBS vrlm_console_parts vrlm_shell_setup pbxsim_core GUI TIMEOUT 180 SERIAL)
  target_compile_definitions(shell_ConsoleApp_test PRIVATE
    VRLM_SYSTEM_LINES="${PROJECT_SOURCE_DIR}/tools/pbxsim/data/system-lines.txt")
endif()
if(TARGET vrlm_shell_setup)
  vrlm_test(NAME shell_InstallSetup_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/InstallSetup_test.cpp
    LIBS vrlm_shell_setup)
endif()
