# PT personal screen and its one-jack dialog.
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_screens_extension_b SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ViewExtPTPersonal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgExtPTPersonal.cpp
    LIBS vrlm_framework)
endif()
