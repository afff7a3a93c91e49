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
