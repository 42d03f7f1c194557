# The Debian package that `make deb` builds with CPack: what it is called, what it
# says about itself, what it needs, and that it installs under /usr.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tanveron")
set(CPACK_PACKAGE_VERSION "1.04")
set(CPACK_PACKAGE_VENDOR "Tanveron team")
set(CPACK_PACKAGE_CONTACT "Tanveron team <sysop@tanveron.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "application generator of the Tanveron BBS network")
set(CPACK_PACKAGE_DESCRIPTION
    "Full-screen text-mode program with which the SysOp of a bulletin-board system
applies for membership in the Tanveron BBS network: read the network's
information packet in a pager, fill in the two-part application form, and save
it as TANVERON.CFG and an application file packed with pkzip or arj.
Includes a small pkzip stand-in on libzip and the sample information packet.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tanveron team <sysop@tanveron.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tanveron.invalid/")
# Depends is worked out from the shared libraries the programs link to (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's arj packs the application when no pkzip is wanted.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "arj")
