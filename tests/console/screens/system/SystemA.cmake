# Tests of the date and time, system main, timers, SMDR and system detail screens.
if(TARGET vrlm_screens_system_a AND TARGET vrlm_framework_testsupport)
  foreach(stem SysDateTime_test SysTimers_test SysSmdr_test SysDetail_test SysMain_test)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
      vrlm_test(NAME screens_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
        LIBS vrlm_framework_testsupport "$<LINK_LIBRARY:WHOLE_ARCHIVE,vrlm_screens_system_a>" GUI)
    endif()
  endforeach()
endif()
