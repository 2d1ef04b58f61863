# Tests of the date and time, system main, timers, SMDR and system detail screens.
vrlm_screen_tests(vrlm_screens_system_a SysDateTime_test SysTimers_test SysSmdr_test SysDetail_test SysMain_test)
