# `make package`: the Debian package vardelk_VERSION_ARCH.deb, built by CPack
# from the install rules, with the files Debian wants in the place of the
# plain ones (see DebianStage.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vardelk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vardelk authors")
set(CPACK_PACKAGE_CONTACT "the vardelk authors <vardelk@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert and compare printed-circuit-board netlists")
# The package holds vardelk and vardelk-diff.
# CPack puts the summary first and indents these lines; an empty line
# becomes the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "vardelk reads a netlist in one of three text formats, ALT, WRL and NET,
and either writes it out as an ALT netlist or compares two ALT netlists
net by net, listing the nets of each file that have no partner in the
other. Nets are matched by the pins they connect, not by their names.

It is a small console tool for scripts and CAD workstations, with short
fixed messages on standard output. The exit status says whether a
command ran (0) or not (2: a file that cannot be read or written, a
limit met, no memory; 255: a usage error). Equal and differing netlists
both end with 0: the output tells them apart. A file that holds no net
gets a warning on standard error.

vardelk-diff compares two netlists of any of these formats the same way
and reports the differences: the nets whose pins moved, pin by pin, the
nets only in one file, renamed nets, and the component entries by
reference and value, as text or JSON. Its exit status is 0 when the
files are the same, 1 when they differ and 2 on trouble.")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStage.cmake)
set(CPACK_VARDELK_SOURCE_DIR ${PROJECT_SOURCE_DIR})  # for DebianStage.cmake
include(CPack)
