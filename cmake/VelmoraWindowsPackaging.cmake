# Velmora for Windows users, from the cross build:
#   cpack -G ZIP   ->  Velmora-<version>-win64.zip, the portable folder
#   cpack -G NSIS  ->  Velmora-<version>-win64.exe, the installer
# Both hold one folder laid out as Qt's own deployment tool lays it out: the
# two programs and the ready profiles (installed where every system's are),
# velmora.dll, the Qt DLLs velmora.exe needs with their plugins in platforms/
# and styles/, the MinGW C++ runtime that Qt, velmora.exe and velmora.dll
# share, the word data, and a short read-me. Qt stays in DLLs of its own so
# that users can replace it, as its licence (LGPL) asks.
# For programmers:
#   cpack --config CPackDevelopmentConfig.cmake
#                  ->  Velmora-<version>-win64-dev.zip
# velmora.dll with the headers, its import library, the CMake package and
# velmora.pc, and what the DLL needs to run (the MinGW runtime, the word
# data), so that it is usable alone.

# velmora_install_dlls(<destination> <component> <DLL>...): DLLs built
# elsewhere (Qt, the MinGW runtime), installed as install(TARGETS) installs
# ours: stripped when the installation strips (cpack, by CPACK_STRIP_FILES
# below; cmake --install --strip). Debian's libstdc++-6.dll alone carries
# some 20 MB of symbols and debugging information that no user needs.
function(velmora_install_dlls destination component)
    install(FILES ${ARGN} DESTINATION ${destination} COMPONENT ${component})
    foreach(dll ${ARGN})
        string(REGEX REPLACE "^\\$<TARGET_FILE:(.*)>$" "$<TARGET_FILE_NAME:\\1>" name "${dll}")
        if(name STREQUAL dll)
            get_filename_component(name "${dll}" NAME)
        endif()
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component})
    endforeach()
endfunction()

if(TARGET velmora)
    velmora_install_dlls(. programs $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui>
                         $<TARGET_FILE:Qt6::Widgets>)
    velmora_install_dlls(platforms programs $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>)
    velmora_install_dlls(styles programs $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)
endif()
if(MINGW)
    velmora_install_dlls(. library ${VELMORA_MINGW_RUNTIME_DLLS})
    # The toolchain file that the developer zip's programs are built with
    # (docs/library.md).
    install(FILES ${PROJECT_SOURCE_DIR}/resources/windows/mingw-w64-x86_64.cmake DESTINATION .
            COMPONENT development)
endif()

# velmora_windows_text(<from> <to>): a text file of the packages in the form
# every Windows editor reads as it is: CR LF line ends throughout (Debian's
# texts have LF, and a value configured into a text brings its own), and a
# UTF-8 byte-order mark where the text is not plain ASCII.
string(ASCII 239 187 191 utf8Bom)
string(ASCII 12 formFeed)
function(velmora_windows_text from to)
    file(READ ${from} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(REGEX MATCH "[^\t\r\n${formFeed} -~]" notAscii "${text}")
    string(FIND "${text}" "${utf8Bom}" bomAt)
    if(notAscii AND NOT bomAt EQUAL 0)
        string(PREPEND text "${utf8Bom}")
    endif()
    # Written only when it changes, as configure_file writes.
    file(WRITE ${to}.new "${text}")
    configure_file(${to}.new ${to} COPYONLY)
    file(REMOVE ${to}.new)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${from})
endfunction()

# The read-me in Bulgarian and English.
configure_file(${PROJECT_SOURCE_DIR}/resources/windows/README.txt.in
               ${PROJECT_BINARY_DIR}/windows-text/README.txt @ONLY)
velmora_windows_text(${PROJECT_BINARY_DIR}/windows-text/README.txt
                     ${PROJECT_BINARY_DIR}/README.txt)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT programs)

# velmora_windows_license(<from> <to> <component>): a licence text, as above,
# in the packages' "licenses" folder with the component it belongs to.
function(velmora_windows_license from to component)
    velmora_windows_text(${from} ${PROJECT_BINARY_DIR}/licenses/${to})
    install(FILES ${PROJECT_BINARY_DIR}/licenses/${to} DESTINATION licenses
            COMPONENT ${component})
endfunction()

# The licences of what the packages ship beside Velmora's own programs, in a
# "licenses" folder. First the word data of the Latin-to-Cyrillic direction
# (installed by resources/words): what it is made of, and its licence.
velmora_windows_license(${PROJECT_SOURCE_DIR}/resources/words/README.txt
                        bulgarian-words-README.txt data)
velmora_windows_license(/usr/share/common-licenses/GPL-2 bulgarian-words-GPL-2.txt data)
velmora_windows_license(/usr/share/common-licenses/Apache-2.0 bulgarian-words-Apache-2.0.txt data)

# Then the software shipped beside the programs (Qt, the MinGW runtime):
# THIRD-PARTY.txt says what is whose (the word data too) and where Qt's
# corresponding source is; the licence texts and copyright records are the
# ones Debian installs with the same software. The MinGW runtime's go with
# it in the library's component, Qt's in the programs'.
set(licenseFiles)
if(MINGW)
    list(APPEND licenseFiles
        /usr/share/common-licenses/GPL-3 GPL-3.txt library
        /usr/share/doc/gcc-mingw-w64-base/copyright gcc-mingw-w64.copyright.txt library
        /usr/share/doc/mingw-w64-common/copyright mingw-w64.copyright.txt library)
endif()
set(VELMORA_QT_SOURCE_VERSION "" CACHE STRING
    "Debian's qt6-base source version that the Qt for Windows was built from")
set(VELMORA_QT_CONFIGURE_OPTIONS "" CACHE STRING
    "The CMake options the Qt for Windows was configured with")
if(TARGET velmora)
    if(NOT VELMORA_QT_SOURCE_VERSION)
        message(FATAL_ERROR "VELMORA_QT_SOURCE_VERSION is not set: the Windows packages must say "
                            "where the source of the Qt they ship is (scripts/windows sets it)")
    endif()
    set(VELMORA_QT_VERSION ${Qt6_VERSION})
    string(REPLACE ";" "
        " VELMORA_QT_CONFIGURE_OPTIONS_TEXT
                   "${VELMORA_QT_CONFIGURE_OPTIONS}")
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/THIRD-PARTY.txt.in
                   ${PROJECT_BINARY_DIR}/windows-text/THIRD-PARTY.txt @ONLY)
    velmora_windows_license(${PROJECT_BINARY_DIR}/windows-text/THIRD-PARTY.txt THIRD-PARTY.txt
                            programs)
    list(APPEND licenseFiles
        /usr/share/common-licenses/LGPL-3 LGPL-3.txt programs
        /usr/share/doc/libqt6core6/copyright qt6-base.copyright.txt programs)
endif()
while(licenseFiles)
    list(POP_FRONT licenseFiles from to component)
    if(NOT EXISTS ${from})
        message(FATAL_ERROR "${from} is missing: the Windows packages ship it as ${to}")
    endif()
    velmora_windows_license(${from} ${to} ${component})
endwhile()

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Velmora-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bulgarian Cyrillic text in Latin letters")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmora)
set(CPACK_STRIP_FILES ON)
# The zip unpacks into one folder of the package's name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# One package of the programs' components (the headers and import library
# are the developer zip's): with components, CPack's NSIS generator writes
# its own CPACK_NSIS_DEFINES over ours, and the installer would lose its
# 64-bit stub below. Each component is installed into the one package as a
# project of its own.
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_INSTALL_CMAKE_PROJECTS)
foreach(component programs data library)
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${PROJECT_BINARY_DIR} Velmora ${component} /)
endforeach()

# A 64-bit installer (NSIS's amd64 stub) for 64-bit programs: it needs no
# 32-bit layer, sees the 64-bit registry, and shows any Unicode text.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Velmora)
set(CPACK_NSIS_DISPLAY_NAME Velmora)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/velmora.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/velmora.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME velmora.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "http://${VELMORA_WEBSITE_HOST}/")
set(CPACK_NSIS_CONTACT ${VELMORA_SUPPORT_EMAIL})
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The shortcut starts the program in its own folder, so that the "profiles"
# folder the file dialogs start in is the one installed beside it.
# (Backslashes doubled twice: once for this file, once for CPack's own.)
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "SetOutPath '$INSTDIR'\nCreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Velmora.lnk' '$INSTDIR\\\\velmora.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Velmora.lnk'")
# CPack's uninstaller removes the key it wrote, Software\<vendor>\<key>,
# but not its parent Software\<vendor>: here both are Velmora, and the
# parent is ours too.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX 'Software\\\\Velmora\\\\Velmora'\nDeleteRegKey /ifempty SHCTX 'Software\\\\Velmora'")

include(CPack)

# The developer zip: the same settings, other components.
set(developmentProjects)
foreach(component library data development)
    list(APPEND developmentProjects ${PROJECT_BINARY_DIR} Velmora ${component} /)
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackDevelopmentConfig.cmake @ONLY CONTENT [=[
include(${CMAKE_CURRENT_LIST_DIR}/CPackConfig.cmake)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-dev")
set(CPACK_INSTALL_CMAKE_PROJECTS "@developmentProjects@")
]=])
