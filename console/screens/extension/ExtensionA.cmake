# Extension main screen and its one-extension dialog, the extension group screen.
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_screens_extension_a SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DlgExtMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExtColumnMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewExtGroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewExtMain.cpp
    LIBS vrlm_framework)
endif()
