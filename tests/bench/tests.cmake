# The start-up benchmark, run once for one round: it must end and print
# figures whose parts add up to the total, none of them negative.
if(TARGET bench_startup)
  add_test(NAME bench_startup_figures
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/startup-figures.sh $<TARGET_FILE:bench_startup>)
  set_tests_properties(bench_startup_figures PROPERTIES TIMEOUT 120)
endif()
