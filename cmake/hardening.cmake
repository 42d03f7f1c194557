# Hardening by default, as Debian builds its packages: stack protector, fortified
# C library calls where the code is optimised, position-independent executables
# and full RELRO (-z relro -z now). Each is decided from the flags that reach the
# compiler and the linker (CMAKE_CXX_FLAGS, which holds CXXFLAGS and CPPFLAGS,
# CMAKE_EXE_LINKER_FLAGS, which holds LDFLAGS, and those of the build type): a
# flag the packager already passes (dpkg-buildflags, say) is left to the
# packager, so a choice made there is never overridden; the sanitizer and
# fuzzing builds keep their own instrumentation and get none of this.
if(NOT TANVERON_HARDENING OR TANVERON_SANITIZE OR TANVERON_FUZZ)
  return()
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" tv_build_type)
set(tv_packager_cxx "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${tv_build_type}}")
set(tv_packager_ld "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${tv_build_type}}")

if(NOT tv_packager_cxx MATCHES "-f(no-)?stack-protector")
  add_compile_options(-fstack-protector-strong)
endif()
if(NOT tv_packager_cxx MATCHES "_FORTIFY_SOURCE")
  # The C library's checks need optimisation; -O0 would only warn.
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
if(NOT tv_packager_cxx MATCHES "-f(no-)?(pie|PIE|pic|PIC)( |$)")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

if(NOT tv_packager_ld MATCHES "(-z,|-z )(no)?relro")
  add_link_options(LINKER:-z,relro)
endif()
if(NOT tv_packager_ld MATCHES "(-z,|-z )(now|lazy)")
  add_link_options(LINKER:-z,now)
endif()
