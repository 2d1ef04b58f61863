# Tests of the code table screens, offscreen against the framework's fake host.
if(TARGET vrlm_screens_system_b AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME system_CodeTables_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/CodeTables_test.cpp
    LIBS vrlm_screens_system_b vrlm_framework_testsupport GUI)
endif()
# The code table screens drawn at 96 and 144 dpi with the layout check (exit status 4 on a fault:
# a control outside its screen or over another visible control).
if(TARGET snap AND TARGET vrlm_snap_system_b)
  foreach(screen sys-carrier sys-account sys-automatic sys-p5520 sys-numbering sys-timeservice sys-timeservice-table)
    foreach(dpi 96 144)
      add_test(NAME system_layout_${screen}_${dpi} COMMAND snap --res ${PROJECT_SOURCE_DIR}/console/res
        --screen ${screen} -o ${CMAKE_CURRENT_BINARY_DIR}/${screen}-${dpi}.png --dpi ${dpi} --check)
      set_tests_properties(system_layout_${screen}_${dpi} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endforeach()
  endforeach()
endif()
if(TARGET vrlm_screens_system_b AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME system_NumberingPlan_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumberingPlan_test.cpp
    LIBS vrlm_screens_system_b vrlm_framework_testsupport GUI)
endif()
if(TARGET vrlm_screens_system_b)
  vrlm_test(NAME system_TimeServiceChart_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/TimeServiceChart_test.cpp
    LIBS vrlm_screens_system_b)
endif()
if(TARGET vrlm_screens_system_b AND TARGET vrlm_framework_testsupport)
  vrlm_test(NAME system_TimeService_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/TimeService_test.cpp
    LIBS vrlm_screens_system_b vrlm_framework_testsupport GUI)
endif()
