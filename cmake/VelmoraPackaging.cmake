# Install rules for the two programs and the packages made from them. Every
# install rule names one of these components, which the packages are made
# of (cmake --install --component <name> installs one; a plain
# cmake --install installs them all):
#   programs     the programs, their desktop integration, manual page and
#                ready profiles; on Windows also Qt and the read-me
#   data         the word data of the Latin-to-Cyrillic direction with its
#                licence, read by the programs and by the library
#   library      what programs run with: libvelmora.so.1, velmora.dll (on
#                Windows with the MinGW C++ runtime it needs)
#   development  what programs are built with: the headers, libvelmora.so,
#                the import library, the CMake package and velmora.pc
#   python       the Python module
# The Debian packages (cpack -G DEB) split as Debian splits a library:
#   velmora          programs and data, depending on libvelmora1
#   libvelmora1      library
#   libvelmora-dev   development
#   python3-velmora  python
# For Windows, VelmoraWindowsPackaging.cmake: the zip, the installer and the
# developer zip.
include(GNUInstallDirs)

foreach(program velmora velmora-convert)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${VELMORA_PROGRAMS_INSTALL_DIR}
                COMPONENT programs)
    endif()
endforeach()

if(WIN32)
    include(VelmoraWindowsPackaging)
    return()
endif()

set(libraryPackage libvelmora${PROJECT_VERSION_MAJOR})
set(CPACK_COMPONENTS_ALL programs data development)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelmora-dev)
if(VELMORA_SHARED_LIBRARY)
    list(APPEND CPACK_COMPONENTS_ALL library)
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${libraryPackage})
endif()
if(VELMORA_BUILD_PYTHON)
    list(APPEND CPACK_COMPONENTS_ALL python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-velmora)
endif()
# The programs and their word data make one package.
set(CPACK_COMPONENT_PROGRAMS_GROUP velmora)
set(CPACK_COMPONENT_DATA_GROUP velmora)
set(CPACK_DEBIAN_VELMORA_PACKAGE_NAME velmora)

# Debian's machine-readable copyright file, which every package has in its
# own documentation folder.
# The package of the programs also holds the word data, which is not
# Velmora's own: its file says so in a paragraph of its own.
configure_file(${PROJECT_SOURCE_DIR}/resources/copyright ${PROJECT_BINARY_DIR}/copyright @ONLY)
file(READ ${PROJECT_BINARY_DIR}/copyright velmoraCopyright)
file(READ ${PROJECT_SOURCE_DIR}/resources/copyright-word-data wordDataCopyright)
file(WRITE ${PROJECT_BINARY_DIR}/copyright-programs "${velmoraCopyright}${wordDataCopyright}")
foreach(component programs development library python)
    if(component IN_LIST CPACK_COMPONENTS_ALL)
        string(TOUPPER ${component} name)
        set(copyright ${PROJECT_BINARY_DIR}/copyright)
        if(component STREQUAL "programs")
            set(name VELMORA)
            set(copyright ${PROJECT_BINARY_DIR}/copyright-programs)
        endif()
        install(FILES ${copyright}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${name}_PACKAGE_NAME}
                RENAME copyright COMPONENT ${component})
    endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velmora <${VELMORA_SUPPORT_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${VELMORA_WEBSITE_HOST}/")
# The run-time dependencies (Qt, the C++ library, libvelmora1) come from
# what each package's programs and libraries link, so they follow whatever
# the packages were built with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each package's description starts with its own summary line (none is put
# before them all); line breaks kept as they are: the control file wants
# lines of under 80.
set(CPACK_DEBIAN_VELMORA_DESCRIPTION
    "write Bulgarian Cyrillic text in Latin letters
Velmora turns Bulgarian text written in Cyrillic into Latin letters, for
readers who cannot read Cyrillic, by an editable table of 66 mappings that
can be saved to profile files and opened again. It is a desktop program with
a Bulgarian interface.

The command-line companion velmora-convert converts files and pipes by the
same table, and Latin Bulgarian back into Cyrillic.")
set(CPACK_DEBIAN_VELMORA_PACKAGE_SECTION text)

set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "Bulgarian Cyrillic into Latin letters and back (library)
libvelmora converts Bulgarian text written in Cyrillic into Latin letters by
an editable table of 66 mappings, with the rules of the 2009 Transliteration
Act on request, and Latin Bulgarian back into Cyrillic. Its C++ and C API is
safe to use from many threads.

This package holds the shared library.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Bulgarian Cyrillic into Latin letters and back (development)
libvelmora converts Bulgarian text written in Cyrillic into Latin letters and
back.

This package holds what programs are built with: the C++ and C headers, the
CMake package (find_package(Velmora)) and velmora.pc for pkg-config.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Bulgarian Cyrillic into Latin letters and back (Python 3)
The Python module velmora converts Bulgarian text written in Cyrillic into
Latin letters by an editable table of 66 mappings, and Latin Bulgarian back
into Cyrillic: one text at a time or many in one call.")
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
if(VELMORA_BUILD_PYTHON)
    # The extension module is built for this interpreter's version alone.
    set(pythonVersion ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR})
    math(EXPR pythonNext "${Python_VERSION_MINOR} + 1")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
        "python3 (>= ${pythonVersion}~), python3 (<< ${Python_VERSION_MAJOR}.${pythonNext})")
endif()

if(VELMORA_SHARED_LIBRARY)
    # This CPack writes no Multi-Arch field of its own: it goes in after the
    # section, on a line of its own.
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION "libs\nMulti-Arch: same")
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${libraryPackage} (= ${PROJECT_VERSION})")
    # The programs run with the library of their own build, whether they
    # link it or reach it otherwise; dpkg-shlibdeps adds its own dependency
    # on it (>= the library version) to any package whose programs link it.
    set(CPACK_DEBIAN_VELMORA_PACKAGE_DEPENDS "${libraryPackage} (= ${PROJECT_VERSION})")

    # The shlibs file: programs built against libvelmora.so.1 get a
    # dependency on the library package of at least this library version
    # (the project's fourth number counts releases of the programs alone).
    set(shlibs "libvelmora ${PROJECT_VERSION_MAJOR} ${libraryPackage} (>= ${VELMORA_LIBRARY_VERSION})\n")
    # The library's folder is a public one: the dynamic linker's cache is
    # remade once after the packages are installed, by the trigger that
    # Debian's own libraries use (CPack's postinst and postrm, which it
    # always writes for such a library, call ldconfig themselves too).
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/${libraryPackage}/DEBIAN/shlibs
         CONTENT "${shlibs}")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/${libraryPackage}/DEBIAN/triggers
         CONTENT "activate-noawait ldconfig\n")
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
        ${PROJECT_BINARY_DIR}/debian/${libraryPackage}/DEBIAN/shlibs
        ${PROJECT_BINARY_DIR}/debian/${libraryPackage}/DEBIAN/triggers)

    # dpkg-shlibdeps, run on the other packages' programs and modules, looks
    # for libvelmora.so.1 in the folders given here, and takes the package it
    # belongs to from the shlibs file of the DEBIAN folder above it: here
    # the library just built, laid out as the package being made.
    get_target_property(libraryBuildFolder velmora_library BINARY_DIR)
    set(shlibdepsFolder ${PROJECT_BINARY_DIR}/debian/${libraryPackage}/lib)
    file(MAKE_DIRECTORY ${shlibdepsFolder})
    file(CREATE_LINK ${libraryBuildFolder}/libvelmora.so.${PROJECT_VERSION_MAJOR}
         ${shlibdepsFolder}/libvelmora.so.${PROJECT_VERSION_MAJOR} SYMBOLIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${shlibdepsFolder})
endif()

# The packages hold Debian's layout (the library in the multiarch folder,
# the Python module in python3's site folder, the word data where the
# library looks) only from a build configured for /usr.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [=[
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT "@CMAKE_INSTALL_PREFIX@" STREQUAL "/usr")
    message(FATAL_ERROR "The Debian packages are made from a build configured with "
                        "-DCMAKE_INSTALL_PREFIX=/usr; this one installs into @CMAKE_INSTALL_PREFIX@")
endif()
]=])

include(CPack)
