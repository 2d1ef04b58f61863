# Tests of Quick Setup: its pages offscreen on a bench of their own, the whole wizard in the
# console against the PBX simulator, and the pages drawn at 96 and 144 dpi with the layout check
# (exit status 4 on a fault: a control outside its page or over another visible control).
if(TARGET vrlm_maintenance AND VRLM_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  vrlm_test(NAME maintenance_QuickSetupPages_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuickSetupPages_test.cpp
    LIBS vrlm_maintenance Qt6::Test GUI)
endif()
if(TARGET vrlm_console_parts AND TARGET vrlm_shell_setup AND TARGET pbxsim_core)
  vrlm_test(NAME maintenance_QuickSetupEndToEnd_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuickSetupEndToEnd_test.cpp
    LIBS vrlm_console_parts vrlm_shell_setup pbxsim_core Qt6::Test GUI TIMEOUT 240 SERIAL)
  target_compile_definitions(maintenance_QuickSetupEndToEnd_test PRIVATE
    VRLM_SYSTEM_LINES="${PROJECT_SOURCE_DIR}/tools/pbxsim/data/system-lines.txt")
endif()
if(TARGET snap AND TARGET vrlm_snap_quicksetup)
  foreach(page 1 country 2 3 4 5)
    foreach(dpi 96 144)
      add_test(NAME maintenance_layout_quick-setup-${page}_${dpi} COMMAND snap --res ${PROJECT_SOURCE_DIR}/console/res
        --screen quick-setup-${page} -o ${CMAKE_CURRENT_BINARY_DIR}/quick-setup-${page}-${dpi}.png --dpi ${dpi} --check)
      set_tests_properties(maintenance_layout_quick-setup-${page}_${dpi} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endforeach()
  endforeach()
endif()
