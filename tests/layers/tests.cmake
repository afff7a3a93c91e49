# No file under src/ includes a header of a higher layer.
add_test(NAME layers_no_upward_include
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-layers.sh ${CMAKE_SOURCE_DIR}/src)
