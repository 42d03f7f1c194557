# Where the installed files go, and where the program finds its own ones: the
# helper programs in libexec/tanveron/ and the sample packet in
# share/tanveron/packet/, looked for relative to the folder the program is in
# (platform/os/install_layout.cpp), so a tree installed under any prefix, with
# DESTDIR, or moved elsewhere whole works. The build tree holds the same layout
# around its program (shell/tanveron) as links, so a program run from its build
# folder finds the helpers and the packet of that build.
set(TANVERON_HELPER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tanveron)
set(TANVERON_PACKET_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tanveron/packet)
set(TANVERON_BUILD_PROGRAM_DIR ${PROJECT_BINARY_DIR}/shell)

function(tanveron_from_program variable full_dir)
  file(RELATIVE_PATH relative ${CMAKE_INSTALL_FULL_BINDIR} ${full_dir})
  if(relative STREQUAL "")
    set(relative ".")
  endif()
  set(${variable} ${relative} PARENT_SCOPE)
endfunction()
tanveron_from_program(TANVERON_HELPERS_FROM_PROGRAM ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tanveron)
tanveron_from_program(TANVERON_PACKET_FROM_PROGRAM ${CMAKE_INSTALL_FULL_DATADIR}/tanveron/packet)

# The same folders in the build tree, placed from its program as the installed
# ones are from bin/.
cmake_path(ABSOLUTE_PATH TANVERON_HELPERS_FROM_PROGRAM BASE_DIRECTORY ${TANVERON_BUILD_PROGRAM_DIR} NORMALIZE
  OUTPUT_VARIABLE TANVERON_BUILD_HELPER_DIR)
cmake_path(ABSOLUTE_PATH TANVERON_PACKET_FROM_PROGRAM BASE_DIRECTORY ${TANVERON_BUILD_PROGRAM_DIR} NORMALIZE
  OUTPUT_VARIABLE tanveron_build_packet)
foreach(folder ${TANVERON_BUILD_HELPER_DIR} ${tanveron_build_packet})
  cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${folder} NORMALIZE inside)
  if(NOT inside)
    message(FATAL_ERROR "The install folders place ${folder} outside the build tree: keep CMAKE_INSTALL_BINDIR "
      "one level below the prefix, as bin/ is")
  endif()
endforeach()
cmake_path(GET tanveron_build_packet PARENT_PATH packet_parent)
file(MAKE_DIRECTORY ${TANVERON_BUILD_HELPER_DIR} ${packet_parent})
if(NOT IS_SYMLINK ${tanveron_build_packet})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/examples/packet ${tanveron_build_packet} SYMBOLIC)
endif()

# A program that comes with tanveron: installed in the helper folder, and
# linked into the build tree's one when built.
function(tanveron_helper target)
  install(TARGETS ${target} RUNTIME DESTINATION ${TANVERON_HELPER_DIR})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${target}> ${TANVERON_BUILD_HELPER_DIR}/$<TARGET_FILE_NAME:${target}>
    VERBATIM)
endfunction()
