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
    add_test(NAME startup_e2e_play
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-play.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e)
    set_tests_properties(startup_e2e_play PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
    # A level played by keyboard alone, to a rainbow segment and the saved score.
    add_test(NAME startup_e2e_keys
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/e2e-keys.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/e2e-keys)
    set_tests_properties(startup_e2e_keys PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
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
