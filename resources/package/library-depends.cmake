# Run by CPack once the package's tree is staged (CPACK_PRE_BUILD_SCRIPTS): the Debian packages
# of the libraries the program and its modules link, from dpkg-shlibdeps. CPack's own
# CPACK_DEBIAN_PACKAGE_SHLIBDEPS would work them out too, but it then adds ldconfig calls to
# postinst and postrm for any shared object below /usr/lib, and our only ones are the private
# modules of /usr/lib/zentrel, which the linker never looks up.
file(GLOB_RECURSE binaries LIST_DIRECTORIES false
  "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*" "${CPACK_TEMPORARY_DIRECTORY}/usr/lib/*.so")
if(NOT binaries)
  message(FATAL_ERROR "library-depends: no program or module in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
# dpkg-shlibdeps reads a debian/control of the folder it runs in; kept outside the package's tree.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/library-depends")
file(REMOVE_RECURSE "${work}")
file(WRITE "${work}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps -O ${binaries}
  WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE shlibs ERROR_VARIABLE errors RESULT_VARIABLE status)
file(REMOVE_RECURSE "${work}")
if(NOT status EQUAL 0 OR NOT shlibs MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "library-depends: dpkg-shlibdeps failed (${status}): ${errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
