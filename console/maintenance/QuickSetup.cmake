# The Quick Setup wizard: its controller and its six pages, in the maintenance library.
foreach(stem ClsQuickSetup DlgQuickSetupPage DlgQuickSetup1 DlgQuickSetup1_CountryCodeSet DlgQuickSetup2
             DlgQuickSetup3 DlgQuickSetup4 DlgQuickSetup5)
  list(APPEND maintenance_sources ${CMAKE_CURRENT_LIST_DIR}/${stem}.cpp)
endforeach()
