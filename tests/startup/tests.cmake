# The real program from the outside: how it ends before its first window.
if(TARGET raintree)
  add_test(NAME startup_exit_codes
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/exit-codes.sh $<TARGET_FILE:raintree> ${RAINTREE_DATA_DIR})
endif()
