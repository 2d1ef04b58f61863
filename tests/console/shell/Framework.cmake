# Tests of the screen framework: the managers and tables without windows, the screens and grids
# offscreen against a fake host.
if(TARGET vrlm_framework)
  add_library(vrlm_framework_testsupport STATIC ${CMAKE_CURRENT_SOURCE_DIR}/FrameworkTestSupport.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestScreen.cpp)
  target_include_directories(vrlm_framework_testsupport PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(vrlm_framework_testsupport PUBLIC vrlm_framework GTest::gtest)
  vrlm_warnings(vrlm_framework_testsupport)
  foreach(stem ClsWindowManager_test ScreenParts_test ViewFormBase_test GridCtrlEx_test ScreenShowcase_test)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
      vrlm_test(NAME shell_${stem} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp
        LIBS vrlm_framework_testsupport GUI)
    endif()
  endforeach()
endif()
if(TARGET vrlm_framework_parts AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ClsFrameworkParts_test.cpp)
  vrlm_test(NAME shell_ClsFrameworkParts_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ClsFrameworkParts_test.cpp
    LIBS vrlm_framework_testsupport vrlm_framework_parts GUI)
endif()
