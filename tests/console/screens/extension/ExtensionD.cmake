# Tests of the DSS console screen.
if(TARGET vrlm_screens_extension_d AND TARGET vrlm_framework_testsupport)
  foreach(stem ExtDSS_test)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
      vrlm_test(NAME screens_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
        LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_extension_d>" GUI)
    endif()
  endforeach()
endif()
