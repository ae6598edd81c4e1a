# velmora_python_site_folder(<var>): where the interpreter (Python_EXECUTABLE)
# looks for modules under CMAKE_INSTALL_PREFIX, relative to the prefix, by
# its own sysconfig: lib/python3/dist-packages under Debian's /usr (its
# packages' folder), lib/python3.X/dist-packages under /usr/local; under a
# prefix of its own, the plain scheme's lib/python3.X/site-packages, which
# PYTHONPATH then names.
function(velmora_python_site_folder var)
    set(script [=[
import os, sys, sysconfig
prefix = sys.argv[1]
candidates = []
if "deb_system" in sysconfig.get_scheme_names():
    candidates.append(sysconfig.get_path("platlib", "deb_system"))
candidates.append(sysconfig.get_path("platlib"))
for path in candidates:
    relative = os.path.relpath(path, prefix)
    if not relative.startswith(os.pardir):
        break
else:
    scheme = "nt" if os.name == "nt" else "posix_prefix"
    relative = os.path.relpath(
        sysconfig.get_path("platlib", scheme, vars={"base": prefix, "platbase": prefix}), prefix)
print(relative.replace(os.sep, "/"))
]=])
    execute_process(COMMAND ${Python_EXECUTABLE} -c "${script}" ${CMAKE_INSTALL_PREFIX}
                    OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(${var} ${folder} PARENT_SCOPE)
endfunction()

# VELMORA_PYTHON_INSTALL_DIR: the site folder for the prefix, as above, unless
# set; it follows a prefix that changes in an existing build folder, as long
# as it was not set by hand.
function(velmora_python_install_dir)
    velmora_python_site_folder(site)
    if(NOT DEFINED VELMORA_PYTHON_INSTALL_DIR
       OR VELMORA_PYTHON_INSTALL_DIR STREQUAL VELMORA_PYTHON_SITE_FOLDER)
        set(VELMORA_PYTHON_INSTALL_DIR ${site} CACHE STRING
            "Where the Python module goes, relative to the prefix: the interpreter's site folder"
            FORCE)
    endif()
    set(VELMORA_PYTHON_SITE_FOLDER ${site} CACHE INTERNAL "The site folder for the prefix")
endfunction()
