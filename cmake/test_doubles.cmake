# The test doubles (tests/support: a fake clock, a headless display, scripted
# input), header-only, for the tests, the fuzz targets and the benchmarks.
# Test headers are included as "tests/<folder>/<file>.h" through a link of
# their own. The doubles of the terminal's interfaces (the headless display,
# the scripted input) serve programs that link the terminal; the rest needs
# only the host's layer.
set(tests_include ${PROJECT_BINARY_DIR}/include/tv_tests)
file(MAKE_DIRECTORY ${tests_include})
if(NOT EXISTS ${tests_include}/tests)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${tests_include}/tests SYMBOLIC)
endif()
add_library(tv_test_doubles INTERFACE)
target_include_directories(tv_test_doubles INTERFACE ${tests_include})
target_link_libraries(tv_test_doubles INTERFACE tv_os)
