# Install rules for the two programs and the packages made from them. Every
# install rule names one of these components, which the packages are made
# of (cmake --install --component <name> installs one; a plain
# cmake --install installs them all):
#   programs     the programs, their desktop integration and manual pages;
#                on Windows also Qt, the ready profiles and the read-me
#   data         the word data of the Latin-to-Cyrillic direction with its
#                read-me and licence, read by the programs and by the
#                library, and (but on Windows) the ready profiles
#   library      what programs run with: libvelmora.so.1, velmora.dll (on
#                Windows with the MinGW C++ runtime it needs)
#   development  what programs are built with: the headers, libvelmora.so,
#                the import library, the CMake package and velmora.pc
#   python       the Python module
# The Debian packages (cpack -G DEB) split as Debian splits a library, one
# package a component:
#   velmora          programs, depending on velmora-data and libvelmora1
#   velmora-data     data (Architecture: all)
#   libvelmora1      library, recommending velmora-data
#   libvelmora-dev   development
#   python3-velmora  python, depending on velmora-data and libvelmora1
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
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME velmora-data)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelmora-dev)
if(VELMORA_SHARED_LIBRARY)
    list(APPEND CPACK_COMPONENTS_ALL library)
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${libraryPackage})
endif()
if(VELMORA_BUILD_PYTHON)
    list(APPEND CPACK_COMPONENTS_ALL python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-velmora)
endif()

# Every package has Debian's machine-readable copyright file and the
# changelog in its own documentation folder. velmora-data also holds the
# word data, which is not Velmora's own: its file says so in a paragraph of
# its own. The changelog is resources/changelog.in, in Debian's format; the
# version has no Debian revision (Velmora makes its own packages), so it is
# installed as a native package's changelog.gz.
configure_file(${PROJECT_SOURCE_DIR}/resources/copyright ${PROJECT_BINARY_DIR}/copyright @ONLY)
file(READ ${PROJECT_BINARY_DIR}/copyright velmoraCopyright)
file(READ ${PROJECT_SOURCE_DIR}/resources/copyright-word-data wordDataCopyright)
file(WRITE ${PROJECT_BINARY_DIR}/copyright-data "${velmoraCopyright}${wordDataCopyright}")
configure_file(${PROJECT_SOURCE_DIR}/resources/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
velmora_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} name)
    set(copyright ${PROJECT_BINARY_DIR}/copyright)
    if(component STREQUAL "data")
        set(copyright ${PROJECT_BINARY_DIR}/copyright-data)
    endif()
    set(docDir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${name}_PACKAGE_NAME})
    install(FILES ${copyright} DESTINATION ${docDir} RENAME copyright COMPONENT ${component})
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${docDir} COMPONENT ${component})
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
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "write Bulgarian Cyrillic text in Latin letters
Velmora turns Bulgarian text written in Cyrillic into Latin letters, for
readers who cannot read Cyrillic, by an editable table of 66 mappings that
can be saved to profile files and opened again. It is a desktop program with
a Bulgarian interface.

The command-line companion velmora-convert converts files and pipes by the
same table, and Latin Bulgarian back into Cyrillic.")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION text)

set(CPACK_DEBIAN_DATA_DESCRIPTION "Bulgarian Cyrillic into Latin letters and back (data)
The data that the Velmora programs and the library libvelmora share: the
word data with which Latin Bulgarian is written back in Cyrillic, with its
read-me and licence (GPL-2), and the ready profiles of other transliteration
systems.")
# The data is the same for every architecture, and serves the library and
# the programs of any of them. This CPack writes no Multi-Arch field of its
# own: it goes in after the section, on a line of its own.
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION "text\nMulti-Arch: foreign")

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

# The word data: the programs convert Latin to Cyrillic with it, and so
# does the module's to_cyrillic(), which takes no other: without it half of
# what they offer fails, so both depend on it.
# The library only recommends it: most programs built on it may convert
# into Latin letters alone, and those that convert back say so by
# depending on velmora-data themselves.
set(dataDependency "velmora-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "${dataDependency}")
if(VELMORA_BUILD_PYTHON)
    # The extension module is built for this interpreter's version alone.
    set(pythonVersion ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR})
    math(EXPR pythonNext "${Python_VERSION_MINOR} + 1")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
        "python3 (>= ${pythonVersion}~), python3 (<< ${Python_VERSION_MAJOR}.${pythonNext}), ${dataDependency}")
endif()

if(VELMORA_SHARED_LIBRARY)
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION "libs\nMulti-Arch: same")
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS "${dataDependency}")
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${libraryPackage} (= ${PROJECT_VERSION})")

    # What the package tells the packages built against it: the shlibs
    # file, and the symbols file (library/abi/libvelmora1.symbols, which
    # dpkg-shlibdeps prefers), give them a dependency on at least the
    # library version that brought the symbols they use (the project's
    # fourth number counts releases of the programs alone). The library's
    # folder is a public one: the dynamic linker's cache is remade once
    # after the packages are installed, by the trigger that Debian's own
    # libraries use.
    set(control ${PROJECT_BINARY_DIR}/debian/${libraryPackage}/DEBIAN)
    file(CONFIGURE OUTPUT ${control}/shlibs CONTENT
         "libvelmora ${PROJECT_VERSION_MAJOR} ${libraryPackage} (>= ${VELMORA_LIBRARY_VERSION})\n")
    file(CONFIGURE OUTPUT ${control}/triggers CONTENT "activate-noawait ldconfig\n")
    configure_file(${PROJECT_SOURCE_DIR}/library/abi/${libraryPackage}.symbols ${control}/symbols
                   COPYONLY)
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${control}/shlibs ${control}/symbols
                                                   ${control}/triggers)

    # The packages of this build that link libvelmora.so.1 (the programs,
    # the Python module) run with the library of this build: dpkg-shlibdeps,
    # run on them, finds libvelmora.so.1 in the folder given here, and takes
    # the package it belongs to, at this very version, from the shlibs file
    # of the DEBIAN folder above it.
    get_target_property(libraryBuildFolder velmora_library BINARY_DIR)
    set(ownLibrary ${PROJECT_BINARY_DIR}/debian/own/${libraryPackage})
    file(CONFIGURE OUTPUT ${ownLibrary}/DEBIAN/shlibs CONTENT
         "libvelmora ${PROJECT_VERSION_MAJOR} ${libraryPackage} (= ${PROJECT_VERSION})\n")
    file(MAKE_DIRECTORY ${ownLibrary}/lib)
    file(CREATE_LINK ${libraryBuildFolder}/libvelmora.so.${PROJECT_VERSION_MAJOR}
         ${ownLibrary}/lib/libvelmora.so.${PROJECT_VERSION_MAJOR} SYMBOLIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${ownLibrary}/lib)

    # The library's own run-time dependencies (the C and C++ runtime) are
    # found by dpkg-shlibdeps when cpack starts (CPackProjectConfig.cmake
    # below), not by CPack: CPack's own search would also give the package
    # maintainer scripts that run ldconfig, which the trigger makes
    # redundant.
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS OFF)
    set(libraryFile ${libraryBuildFolder}/libvelmora.so.${VELMORA_LIBRARY_VERSION})
endif()

# Two packaging runs of one build make the same packages, byte for byte:
# every time in them (the archives' members, the files' times) is the
# latest changelog entry's, or SOURCE_DATE_EPOCH's when it is set; compressed
# files carry no time (velmora_gzip).
execute_process(
    COMMAND ${VELMORA_PYTHON} -c [=[
import email.utils, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
date = re.search(r"^ -- .*>  (.*)$", text, re.M).group(1)
print(int(email.utils.parsedate_to_datetime(date).timestamp()))
]=] ${PROJECT_BINARY_DIR}/changelog
    OUTPUT_VARIABLE changelogTime OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# The packages hold Debian's layout (the library in the multiarch folder,
# the Python module in python3's site folder, the word data where the
# library looks) only from a build configured for /usr.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [=[
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
if(NOT "@CMAKE_INSTALL_PREFIX@" STREQUAL "/usr")
    message(FATAL_ERROR "The Debian packages are made from a build configured with "
                        "-DCMAKE_INSTALL_PREFIX=/usr; this one installs into @CMAKE_INSTALL_PREFIX@")
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @changelogTime@)
endif()
if(NOT "@libraryFile@" STREQUAL "")
    # dpkg-shlibdeps wants a debian/control in the folder it runs in.
    set(folder "${CPACK_TOPLEVEL_DIRECTORY}/library-shlibdeps")
    file(WRITE "${folder}/debian/control" "")
    execute_process(COMMAND dpkg-shlibdeps -O "-e@libraryFile@" WORKING_DIRECTORY "${folder}"
                    OUTPUT_VARIABLE depends ERROR_VARIABLE error RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed OR NOT depends MATCHES "^shlibs:Depends=")
        message(FATAL_ERROR "dpkg-shlibdeps finds no dependencies of @libraryFile@: ${error}")
    endif()
    string(REGEX REPLACE "^shlibs:Depends=" "" CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "${depends}")
endif()
]=])

include(CPack)
