# Extension feature screen.
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_screens_extension_c SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ViewExtFeature.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgExtFeature.cpp
    LIBS vrlm_framework)
endif()
