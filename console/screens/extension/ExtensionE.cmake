# The flexible buttons screen; its dialogs are in vrlm_screens_extension_f.
if(TARGET vrlm_framework AND TARGET vrlm_screens_extension_f)
  vrlm_library(NAME vrlm_screens_extension_e SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ViewExtFlexible.cpp
    # Whole, as the console links it: one library may not be linked both ways.
    LIBS vrlm_framework "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_f>")
endif()
