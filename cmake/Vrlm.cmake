# Build helpers shared by every folder.
include(GoogleTest)

if(VRLM_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -g)
  add_link_options(-fsanitize=thread)
elseif(VRLM_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings of our own code; third-party headers come in as system includes.
function(vrlm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
    -Wno-missing-field-initializers)
  # GCC 12 warns -Wrestrict inside its own std::string code once that is inlined at -O2/-O3
  # ("literal" + std::string, assign, insert and replace of a C string): memcpy "may overlap up to
  # 9223372036854775813 bytes at offset -3", which no call can do. The warning is a known false
  # positive of that compiler (GCC 13 no longer gives it) and shows at a dozen ordinary string
  # expressions, so it is off for GCC 12 and older only; later compilers keep it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VRLM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# vrlm_library(NAME name [STATIC|SHARED|MODULE] SOURCES ... [LIBS ...] [PUBLIC_INCLUDE dir])
function(vrlm_library)
  cmake_parse_arguments(A "STATIC;SHARED;MODULE" "NAME" "SOURCES;LIBS;INCLUDES" ${ARGN})
  set(kind STATIC)
  if(A_SHARED)
    set(kind SHARED)
  elseif(A_MODULE)
    set(kind MODULE)
  endif()
  add_library(${A_NAME} ${kind} ${A_SOURCES})
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${A_INCLUDES})
  target_link_libraries(${A_NAME} PUBLIC ${A_LIBS})
  vrlm_warnings(${A_NAME})
endfunction()

# vrlm_optional_link(target found imported-target DEFINE name MISSING "what the build goes without")
# Links a library that was looked for before, and defines `name` for the code that uses it; when
# it was not found, says what the build goes without.
function(vrlm_optional_link target found library)
  cmake_parse_arguments(A "" "DEFINE;MISSING" "" ${ARGN})
  if(found)
    target_link_libraries(${target} PRIVATE ${library})
    target_compile_definitions(${target} PRIVATE ${A_DEFINE})
  else()
    message(STATUS "${A_MISSING}")
  endif()
endfunction()

# The test main, built once and linked into every test. It exports VRLM_SOURCE_DIR,
# VRLM_BINARY_DIR and VRLM_TEST_DATA, and sets QT_QPA_PLATFORM=offscreen, unless the
# environment has them already.
function(vrlm_test_main)
  if(TARGET vrlm_test_main)
    return()
  endif()
  add_library(vrlm_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(vrlm_test_main PUBLIC GTest::gtest)
  target_compile_definitions(vrlm_test_main PRIVATE VRLM_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VRLM_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  vrlm_warnings(vrlm_test_main)
endfunction()

# vrlm_test(NAME name SOURCES ... [LIBS ...] [GUI] [TIMEOUT s] [LABELS ...])
# One executable per test file group; every TEST in it becomes its own CTest case.
function(vrlm_test)
  cmake_parse_arguments(A "GUI;SERIAL" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 60)
  endif()
  vrlm_test_main()
  add_executable(${A_NAME} ${A_SOURCES})
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} vrlm_test_main GTest::gtest GTest::gmock Threads::Threads)
  vrlm_warnings(${A_NAME})
  if(VRLM_SANITIZE)
    # Sanitized code runs several times slower (the fault loops most): the same limit would fail
    # a test for the build it runs in, not for what it does.
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * 4")
  endif()
  set(props TIMEOUT ${A_TIMEOUT})
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  if(A_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(VRLM_SANITIZE STREQUAL "address")
    # LeakSanitizer reports our leaks only, not those of the libraries below us.
    list(APPEND props ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp")
  endif()
  gtest_discover_tests(${A_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${A_NAME}."
    PROPERTIES ${props})
endfunction()
