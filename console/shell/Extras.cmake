# The parts beside the screen framework: screen customisation, help launcher, language dialog,
# program list table and dialog.
set(extras_sources)
foreach(stem ClsScreenCustomize ClsHelpLauncher ClsProgramListTable DlgLanguage DlgScreenCustomize DlgProgramList)
  list(APPEND extras_sources ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
endforeach()
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_extras SOURCES ${extras_sources} LIBS vrlm_framework vrlm_core_ui)
endif()

# The framework with these parts as the shell's part (CClsExtrasParts); the console program
# links it in place of the framework's own.
if(TARGET vrlm_extras AND TARGET vrlm_framework_parts)
  vrlm_library(NAME vrlm_extras_parts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ClsExtrasParts.cpp
    LIBS vrlm_extras vrlm_framework_parts)
endif()
