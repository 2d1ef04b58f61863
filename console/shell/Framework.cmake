# The screen framework: child frame, window and screen managers, settings view base with its
# binder, and the console's grid.
set(framework_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/BandChart.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ButtonKeys.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ChildFrm.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ClsModalStack.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ClsScreenHost.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ClsScreenManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CsvTable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CsvTableFile.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ClsWindowManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DateTimeCodec.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DlgCopyTo.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DlgImportReport.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DlgRecordBase.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/FieldBinder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GridColumnMap.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GridCtrlEx.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GridInputFilter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ItemBuffer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ItemPatch.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/JackLabels.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/JackTable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ScreenLayout.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ScreenTable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Time12.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ViewFormBase.cpp)
if(TARGET vrlm_core_ui AND TARGET vrlm_platform_grid)
  vrlm_library(NAME vrlm_framework SOURCES ${framework_sources}
    LIBS vrlm_core_ui vrlm_platform_grid)
endif()

# The framework as the shell's part for screens (CClsFrameworkParts): beside the shell library,
# which defines the part's face; the console program links it to have real screens.
if(TARGET vrlm_framework AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Shell.cmake)
  vrlm_library(NAME vrlm_framework_parts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ClsFrameworkParts.cpp
    LIBS vrlm_framework vrlm_shell)
endif()
