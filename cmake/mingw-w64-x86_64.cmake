# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, posix thread
# model (Qt needs std::thread and std::mutex, which the win32 model lacks):
# the toolchain file that the developer zip ships, with Velmora's own Qt for
# Windows and Wine to run what the build makes.
include(${CMAKE_CURRENT_LIST_DIR}/../resources/windows/mingw-w64-x86_64.cmake)

# Velmora's build also finds the Qt for Windows given as VELMORA_QT_WINDOWS.
if(VELMORA_QT_WINDOWS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${VELMORA_QT_WINDOWS})
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_QT_WINDOWS)
endif()

# Tests and other built programs run through Wine, without its menu builder,
# which would write menus and icons into the home folder for what the tests
# install.
find_program(VELMORA_WINE wine)
if(VELMORA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
                                      ${VELMORA_WINE})
endif()
