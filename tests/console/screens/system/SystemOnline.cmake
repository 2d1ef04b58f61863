# The timers screen online against the simulator.
vrlm_screen_online_test(SysOnline_test 240 vrlm_screens_system_a)
