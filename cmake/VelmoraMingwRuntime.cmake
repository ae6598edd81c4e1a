# The MinGW C++ runtime DLLs that velmora.exe and Qt share (the Windows
# packages ship them), and the WINEPATH that lets Wine find them and Qt's
# DLLs when the cross build's programs run in place (the tests, the
# screenshots). Kept in the cache, where the scripts read it too.
set(VELMORA_MINGW_RUNTIME_DLLS)
set(velmora_winepath)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler does not know where ${dll} is")
    endif()
    list(APPEND VELMORA_MINGW_RUNTIME_DLLS ${path})
    get_filename_component(folder ${path} DIRECTORY)
    list(APPEND velmora_winepath "Z:${folder}")
endforeach()
if(VELMORA_QT_WINDOWS)
    list(APPEND velmora_winepath "Z:${VELMORA_QT_WINDOWS}/bin")
endif()
list(REMOVE_DUPLICATES velmora_winepath)
set(VELMORA_WINEPATH "${velmora_winepath}" CACHE INTERNAL
    "WINEPATH for the cross build's programs run in place")
