# The real program from the outside.
if(TARGET raintree)
  # How it ends before its first window, and that a termination signal ends it.
  add_test(NAME startup_exit_codes
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/exit-codes.sh $<TARGET_FILE:raintree> ${RAINTREE_DATA_DIR})
  # A swallowed termination signal would leave the game running: the timeout ends the test.
  set_tests_properties(startup_exit_codes PROPERTIES TIMEOUT 90)

  # The desktop install into a temporary prefix, started through its launcher
  # on a private X server. Alone, so that a loaded machine does not slow its
  # screens past their waits.
  add_test(NAME startup_desktop_install
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/install-test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(startup_desktop_install PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)

  # A whole session played with mouse and keys on a private X server.
  if(TARGET packtool)
    # The fast set of the fault harness: the real game, headless, on damaged
    # packs and hostile save files; no run may end by a signal or hang, and
    # valid saves stay readable. The full set: scripts/fault-harness.sh --full.
    add_test(NAME startup_fault_harness
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/fault-harness.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(startup_fault_harness PROPERTIES TIMEOUT 600)
    # The kill runs of the harness: a game played by keyboard on a private X
    # server and killed with SIGKILL at a drawn moment loses at most a minute.
    add_test(NAME startup_kill_in_play
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/fault-harness.sh --kills-only ${CMAKE_BINARY_DIR})
    set_tests_properties(startup_kill_in_play PROPERTIES TIMEOUT 400)

    add_test(NAME startup_e2e_play
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-play.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e)
    set_tests_properties(startup_e2e_play PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
    # A move and click in one instant sends a drop; a logout (SIGTERM) saves
    # the level and the next start restores it.
    add_test(NAME startup_e2e_signal
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-signal.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e-signal)
    set_tests_properties(startup_e2e_signal PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)

    # The frameless window scaled up on large desktops, under a window
    # manager: size, a drop clicked through it, dragging, full screen and back.
    foreach(desktop 2560x1440 3840x2160)
      add_test(NAME startup_e2e_scaled_window_${desktop}
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-scale.sh ${desktop} ${CMAKE_BINARY_DIR}
                ${CMAKE_BINARY_DIR}/e2e-scale-${desktop})
      set_tests_properties(startup_e2e_scaled_window_${desktop} PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE)
    endforeach()
    # The window manager's close request (openbox's own Alt+F4, wmctrl -c) on
    # the full screen: over the level map it closes the map, over the main
    # window it saves the game and ends it.
    add_test(NAME startup_e2e_close
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-close.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e-close)
    set_tests_properties(startup_e2e_close PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
    # One copy per run folder: a second start raises the first one's window
    # (covered, then minimised) and ends with code 0; two copies forced into
    # one folder and ended by one logout leave save files that read back.
    add_test(NAME startup_e2e_instance
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-instance.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e-instance)
    set_tests_properties(startup_e2e_instance PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
    # A level played by keyboard alone, to a rainbow segment and the saved score.
    add_test(NAME startup_e2e_keys
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-keys.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e-keys)
    set_tests_properties(startup_e2e_keys PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
    # Two players in turn by keyboard alone, each with a saved game of their own.
    add_test(NAME startup_e2e_players
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-players.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e-players)
    set_tests_properties(startup_e2e_players PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
    # A level played by a game pad alone, from the help page to a drop on the
    # tree: a virtual pad that the test library raintree_padshim attaches
    # inside the real game (LD_PRELOAD), driven through a FIFO.
    if(TARGET raintree_padshim)
      add_test(NAME startup_e2e_pad
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-pad.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e-pad)
      set_tests_properties(startup_e2e_pad PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
    endif()
  endif()
endif()
# The real video mode on an X server: the screenshot of the X screen must
# show exactly what the engine drew. Runs under Xvfb, so no desktop is needed.
add_test(NAME shell_xvfb_screenshot
  COMMAND xvfb-run -a -s "-screen 0 1024x768x24"
          $<TARGET_FILE:shell_screencheck> ${CMAKE_BINARY_DIR}/shell-screencheck)
set_tests_properties(shell_xvfb_screenshot PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=x11"
  FIXTURES_REQUIRED shell_screencheck_dir)
add_test(NAME shell_xvfb_screenshot_dir
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/shell-screencheck)
set_tests_properties(shell_xvfb_screenshot_dir PROPERTIES FIXTURES_SETUP shell_screencheck_dir)
