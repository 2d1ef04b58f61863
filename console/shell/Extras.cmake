# The parts beside the screen framework: screen customisation, help launcher, language dialog,
# program list table and dialog.
set(extras_sources)
foreach(stem ClsScreenCustomize ClsHelpLauncher ClsProgramListTable DlgLanguage DlgScreenCustomize DlgProgramList)
  list(APPEND extras_sources ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
endforeach()
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_extras SOURCES ${extras_sources} LIBS vrlm_framework vrlm_core_ui)
endif()
