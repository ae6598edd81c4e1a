# Install rules for the two programs and the Debian package:
#   cpack -G DEB  ->  velmora_<version>_<arch>.deb
# For Windows, VelmoraWindowsPackaging.cmake: the zip and the installer.
# The desktop entry, icons, metadata and manual page are installed from
# resources/CMakeLists.txt.
include(GNUInstallDirs)

foreach(program velmora velmora-convert)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${VELMORA_PROGRAMS_INSTALL_DIR})
    endif()
endforeach()

if(WIN32)
    include(VelmoraWindowsPackaging)
    return()
endif()

# Debian's machine-readable copyright file, where every package has one.
configure_file(${PROJECT_SOURCE_DIR}/resources/copyright ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velmora <${VELMORA_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write Bulgarian Cyrillic text in Latin letters")
# Line breaks kept as they are: the control file wants lines of under 80.
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora turns Bulgarian text written in Cyrillic into Latin letters, for
readers who cannot read Cyrillic, by an editable table of 66 mappings that
can be saved to profile files and opened again. It is a desktop program with
a Bulgarian interface.

The command-line companion velmora-convert converts files and pipes by the
same table.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${VELMORA_WEBSITE_HOST}/")
# The run-time dependencies (Qt, the C++ library) come from the programs'
# linked libraries, so they follow whatever Qt the package was built with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
