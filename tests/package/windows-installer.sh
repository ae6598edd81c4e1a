#!/usr/bin/env bash
# The installer: built by CPack (NSIS), installed silently under Wine into
# Program Files with a Start-menu shortcut that starts in the install folder
# and an uninstaller registered with Windows; the installed programs run;
# the silent uninstall then leaves nothing behind: no file, no folder, no
# registry key. It installs into a Wine prefix of its own, in its temporary
# folder, and leaves the home folder as it found it.
# Usage: windows-installer.sh <build dir> <project version>
# shellcheck source=tests/support/package.sh
source "$(dirname "$0")/../support/package.sh"
# shellcheck source=tests/package/windows-lib.sh
source "$(dirname "$0")/windows-lib.sh"
require_tool makensis nsis
require_tool wineboot wine
build="$1"
version="$2"
unset WINEPATH

# What a desktop integration writes into the home folder: the XDG data and
# configuration folders (menus, .desktop files, icons, file types), the
# desktop, and any new entry beside them. (Its caches, which other builds
# write to at the same time, are not looked at.)
home_files() {
    # (A folder that does not exist lists nothing.)
    (cd "$HOME" && find . -maxdepth 1 | sort &&
        { find .local .config Desktop -printf '%p %s %T@\n' 2>/dev/null || true; } | sort)
}
home_files >"$tmp/home-before"

export WINEPREFIX="$tmp/prefix"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
wineboot -i >/dev/null 2>&1 || true
wineserver -w # the registry's files are written when the server ends
[[ -f $WINEPREFIX/system.reg ]] || fail "Wine could not make the prefix $WINEPREFIX"

installer="$(make_package NSIS "$build")"
[[ $(basename "$installer") == "Velmora-$version-win64.exe" ]] ||
    fail "the installer is named $(basename "$installer")"

# The keys of the machine's and the user's software, as Wine keeps them once
# its server has ended (each key's line without the time of its last
# change), but Wine's own settings, which Wine changes as it runs.
registry_keys() {
    wineserver -w
    sed -n 's/^\(\[Software\\\\.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" |
        grep -v -F '[Software\\Wine\\' | sort
}
registry_keys >"$tmp/registry-before"

unixPath() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
folder="$(unixPath 'C:\Program Files\Velmora')"
menu="$(unixPath 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Velmora')"
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'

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
left="$(comm -13 "$tmp/registry-before" <(registry_keys))"
[[ -z $left ]] || fail "the uninstall left these registry keys:
$left"
left="$(diff "$tmp/home-before" <(home_files) | grep '^[<>]' || true)"
[[ -z $left ]] || fail "installing and uninstalling changed the home folder $HOME:
$left"
echo "OK: $(basename "$installer"), $(stat -c %s "$installer") bytes; installed, run and removed"
