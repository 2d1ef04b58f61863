# The System screens of the code tables (carrier excepted codes, account codes, automatic pause
# insertion codes, VR-P5520 settings).
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_screens_system_b SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysCodeTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysP5520.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeServiceChart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysNumberingPlan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysTimeService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgSysTimeService.cpp
    LIBS vrlm_framework)
endif()
