# The application shell: application object, main frame with its side menu bar and tab
# strip, document, About box; and the console program itself.
set(shell_sources)
foreach(stem ShellTables ClsShellParts ClsConsoleHost VRLMMainteConsoleApp VRLMMainteConsoleDoc MainFrame
             MainFrameCommands SideMenuBar MDITabClient MDITabCtrl AboutDlg)
  list(APPEND shell_sources ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
endforeach()
vrlm_library(NAME vrlm_shell SOURCES ${shell_sources}
  LIBS vrlm_connect_ui vrlm_connect vrlm_core_ui vrlm_core vrlm_platform_ui vrlm_platform_dock
       vrlm_platform_outbar vrlm_framework VRLMCOMM)
# ConsoleParts.cpp lives in console/CMakeLists.txt: it needs the parts libraries, which need this one.

