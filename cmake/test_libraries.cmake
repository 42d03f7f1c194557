# Whether the tests are built (TANVERON_BUILD_TESTS), from TANVERON_TESTS: ON
# builds them and requires their libraries (GoogleTest, GoogleMock, libvterm),
# OFF leaves them out, and AUTO, the default, builds them when those libraries
# are found and otherwise builds the program alone, saying in one line which
# Debian packages the tests want.
string(TOUPPER "${TANVERON_TESTS}" tanveron_tests_asked)
if(NOT tanveron_tests_asked STREQUAL "AUTO")
  set(TANVERON_BUILD_TESTS ${TANVERON_TESTS})
  return()
endif()

find_package(GTest QUIET)
pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
set(tanveron_missing_test_packages)
if(NOT TARGET GTest::gtest)
  list(APPEND tanveron_missing_test_packages libgtest-dev)
endif()
if(NOT TARGET GTest::gmock)
  list(APPEND tanveron_missing_test_packages libgmock-dev)
endif()
if(NOT VTERM_FOUND)
  list(APPEND tanveron_missing_test_packages libvterm-dev)
endif()

if(tanveron_missing_test_packages)
  list(JOIN tanveron_missing_test_packages " " packages)
  message(NOTICE "tanveron: the tests are off, for want of their libraries; to build them, install ${packages} "
    "(scripts/install-deps.sh test installs the whole test toolchain)")
  set(TANVERON_BUILD_TESTS OFF)
else()
  set(TANVERON_BUILD_TESTS ON)
endif()
