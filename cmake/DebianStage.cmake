# Run by CPack on the staged tree before it packs the .deb: Debian wants the
# the manual pages and the documents compressed, a change log in its own
# format, and the licence (kept as LICENSE too) as share/doc/vardelk/copyright
# in its machine-readable form.
set(share "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share")
set(doc "${share}/doc/vardelk")
foreach(program vardelk vardelk-diff)
  if(NOT EXISTS "${share}/man/man1/${program}.1")
    message(FATAL_ERROR "no staged manual page at ${share}/man/man1/${program}.1")
  endif()
endforeach()

function(gzip_file path)
  execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${path}")
  endif()
endfunction()

gzip_file("${share}/man/man1/vardelk.1")
gzip_file("${share}/man/man1/vardelk-diff.1")

# The change log of a native package, in Debian's format.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
     "vardelk (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${CPACK_PACKAGE_VERSION}; see CHANGELOG.md.gz.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
gzip_file("${doc}/changelog")
gzip_file("${doc}/CHANGELOG.md")
gzip_file("${doc}/README.md")

file(READ "${CPACK_VARDELK_SOURCE_DIR}/LICENSE" license)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" terms "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" terms "${terms}")
file(WRITE "${doc}/copyright"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: vardelk\n\n"
     "Files: *\n"
     "Copyright: 2026 the vardelk authors\n"
     "License: Expat\n"
     " ${terms}")
