# Whole-tree checks of the generated data: a second run of assetgen gives the
# same bytes, and the packed data.dat verifies.
add_test(NAME assetgen_deterministic
  COMMAND ${CMAKE_COMMAND} -DASSETGEN=$<TARGET_FILE:assetgen> -DREFERENCE=${RAINTREE_DATA_DIR}
          -DSCRATCH=${CMAKE_BINARY_DIR}/assetgen-rerun
          -DPO=${CMAKE_SOURCE_DIR}/po -P ${CMAKE_CURRENT_LIST_DIR}/CompareTrees.cmake)
if(TARGET packtool)
  add_test(NAME assetgen_pack_verify
    COMMAND $<TARGET_FILE:packtool> verify ${RAINTREE_RUN_DIR}/data.dat
    WORKING_DIRECTORY ${RAINTREE_RUN_DIR})
endif()

# The art tool's catalog reader is tested on its own; it is not part of the
# game's libraries.
target_sources(test_assetgen PRIVATE ${CMAKE_SOURCE_DIR}/tools/assetgen/PoCatalog.cpp)
target_include_directories(test_assetgen PRIVATE ${CMAKE_SOURCE_DIR}/tools/assetgen)
