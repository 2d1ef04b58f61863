# DSS console screen and its key dialogs.
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_screens_extension_d SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DlgExtDss.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgExtDssCopy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewExtDSS.cpp
    LIBS vrlm_framework)
endif()
