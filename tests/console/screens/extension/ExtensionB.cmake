# Tests of the PT personal screen and its one-jack dialog.
if(TARGET vrlm_screens_extension_b AND TARGET vrlm_framework_testsupport)
  foreach(stem ExtPTPersonal_test)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
      vrlm_test(NAME screens_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
        LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_b>" GUI)
    endif()
  endforeach()
endif()
