# Manual pages (compressed, as Debian installs them) and the Debian package.
set(MAN_PAGES panelmsg yesno)
foreach(page ${MAN_PAGES})
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/man/${page}.1 > ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1 VERBATIM)
  list(APPEND MAN_GZ ${gz})
endforeach()
add_custom_target(manpages ALL DEPENDS ${MAN_GZ})
install(FILES ${MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian wants a copyright file and a compressed changelog in the docs.
set(CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${CHANGELOG_GZ}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CHANGELOG_GZ})
install(FILES ${CHANGELOG_GZ} packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME panelmsg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "panelmsg developers <maintainers@panelmsg.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "boxed messages and yes/no questions for shell scripts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Two small console programs for scripts that talk to a person at a
terminal. panelmsg clears the screen and shows up to 19 lines of text,
from the command line or a text file, centred in a double-line box.
yesno asks a question, takes only Y or N, and gives the answer as its
exit status.

Text in UTF-8 and in code page 437 is shown as it should be, no byte of a
message can act on the terminal, and the terminal is always given back as
it was.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
