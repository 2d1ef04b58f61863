# The dialogs of the flexible buttons screen: CO and PF button dialogs and the copy dialog.
if(TARGET vrlm_framework)
  vrlm_library(NAME vrlm_screens_extension_f SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DlgExtFlexibleCO.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgExtFlexiblePF.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgExtFlexibleCopy.cpp
    LIBS vrlm_framework)
endif()
