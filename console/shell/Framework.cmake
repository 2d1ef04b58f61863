# The screen framework: child frame, window and screen managers, settings view base with its
# binder, and the console's grid.
set(framework_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/ChildFrm.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ClsScreenHost.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ClsScreenManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ClsWindowManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GridCtrlEx.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GridInputFilter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ItemBuffer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ScreenTable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ViewFormBase.cpp)
if(TARGET vrlm_core_ui AND TARGET vrlm_platform_grid)
  vrlm_library(NAME vrlm_framework SOURCES ${framework_sources}
    LIBS vrlm_core_ui vrlm_platform_grid)
endif()
