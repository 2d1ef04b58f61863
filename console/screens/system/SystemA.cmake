# Date and time, system main, timers, SMDR and system detail screens.
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_screens_system_a SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DateTimeCodec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysDateTime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysTimers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysSMDR.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysDetail.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewSysMain.cpp
    LIBS vrlm_framework)
endif()
