# The translation template is current with the sources and every catalog is
# complete: no untranslated or fuzzy message, format strings intact.
add_test(NAME po_catalogs_complete COMMAND ${CMAKE_SOURCE_DIR}/scripts/po-check.sh)
set_tests_properties(po_catalogs_complete PROPERTIES TIMEOUT 120)
