# The real program from the outside: how it ends before its first window.
if(TARGET raintree)
  add_test(NAME startup_exit_codes
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/exit-codes.sh $<TARGET_FILE:raintree> ${RAINTREE_DATA_DIR})
  # A swallowed termination signal would leave the game running: the timeout ends the test.
  set_tests_properties(startup_exit_codes PROPERTIES TIMEOUT 90)
endif()
