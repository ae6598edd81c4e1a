#!/usr/bin/env bash
# The installer: built by CPack (NSIS), installed silently under Wine into
# Program Files with a Start-menu shortcut that starts in the install folder
# and an uninstaller registered with Windows; the installed programs run;
# the silent uninstall then leaves nothing behind.
# Usage: windows-installer.sh <build dir> <project version>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
# shellcheck source=tests/package/windows-lib.sh
source "$(dirname "$0")/windows-lib.sh"
require_tool makensis nsis
build="$1"
version="$2"
unset WINEPATH

installer="$(make_package NSIS "$build")"
[[ $(basename "$installer") == "Velmora-$version-win64.exe" ]] ||
    fail "the installer is named $(basename "$installer")"

unixPath() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
folder="$(unixPath 'C:\Program Files\Velmora')"
menu="$(unixPath 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Velmora')"
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
[[ ! -e $folder ]] || fail "$folder is there before installing: an earlier run left it"

wine "$installer" /S || fail "the silent install failed"
check_files "$folder"
[[ -f $folder/Uninstall.exe ]] || fail "no Uninstall.exe in $folder"
[[ -f $menu/Velmora.lnk ]] || fail "no Start-menu shortcut $menu/Velmora.lnk"
# A shortcut holds its target and its working folder as UTF-16 text.
strings -e l "$menu/Velmora.lnk" | grep -qiF 'C:\Program Files\Velmora' ||
    fail "the shortcut does not start in the install folder: $(strings -e l "$menu/Velmora.lnk")"
wine reg query "$uninstallKey" /v UninstallString >/dev/null 2>&1 ||
    fail "no uninstaller registered under $uninstallKey"

check_converts wine "$folder/velmora-convert.exe"
# On the windows platform plugin the package ships, with no display (Wine
# draws nowhere then).
DISPLAY='' check_starts 4 wine "$folder/velmora.exe"

# The uninstaller copies itself away and runs from there: wait for its end.
wine "$folder/Uninstall.exe" /S || fail "the silent uninstall failed"
for _ in $(seq 60); do
    [[ -e $folder ]] || break
    sleep 0.5
done
[[ ! -e $folder ]] || fail "the uninstall left $(cd "$folder" && find . | sort)"
[[ ! -e $menu ]] || fail "the uninstall left the Start-menu folder $menu"
! wine reg query "$uninstallKey" >/dev/null 2>&1 || fail "the uninstall left $uninstallKey"
echo "OK: $(basename "$installer"), $(stat -c %s "$installer") bytes; installed, run and removed"
