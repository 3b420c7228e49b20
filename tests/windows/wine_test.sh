#!/usr/bin/env bash
# The Windows build under Wine: the test suite in a Wine prefix made once for the run, then the installer:
# installed silently, the installed game started in a window under Xvfb (its title shot), a save made with
# the test script and compared with the Linux build's, a silent uninstall that leaves only the save and the
# settings. Usage: wine_test.sh BUILD-FOLDER VERSION [NATIVE-BUILD-FOLDER]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "$1" && pwd)"
version="$2"
native="${3:-${MIRELUNDE_NATIVE_BUILD:-$root/build}}"
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
status=0
fail() {
    echo "wine test: $*" >&2
    status=1
}
started=$SECONDS

# A fresh prefix, made once: the suite and the installer share it.
"$wineserver" -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
echo "wine test: prefix made in $((SECONDS - started)) s"

# The tests that cannot run under Wine, by name, each with its reason.
excluded=()
while IFS=$'\t' read -r name reason; do
    [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
    excluded+=("$name")
done <"$here/excluded_tests.tsv"
pattern="^($(IFS='|'; echo "${excluded[*]}"))\$"
suite_started=$SECONDS
# A test program Wine fails to start at all (seldom, under load) is tried once more.
ctest --test-dir "$build" -j"${WINDOWS_JOBS:-4}" --timeout 900 -E "$pattern" --output-on-failure --repeat until-pass:2 ||
    fail "the suite failed under Wine"
echo "wine test: suite in $((SECONDS - suite_started)) s, ${#excluded[@]} tests left out (tests/windows/excluded_tests.tsv)"

user="$(whoami)"
users="$WINEPREFIX/drive_c/users/$user"
installed="$users/AppData/Local/Programs/mirelunde"
roaming="$users/AppData/Roaming/mirelunde"
shortcut="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ミレルンデ mirelunde.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\mirelunde'
rm -rf "$roaming"

"$wine" "$build/mirelunde-$version-setup.exe" /S
"$wineserver" -w
for file in mirelunde.exe uninstall.exe data/font/mincho.ttf data/font/pmincho.ttf data/image/system/cursor.png \
    data/BGM/mirelunde.ogg README.txt LICENSE.txt; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start menu entry"
for value in DisplayName DisplayVersion Publisher EstimatedSize UninstallString DisplayIcon; do
    "$wine" reg query "$key" /v "$value" >/dev/null 2>&1 || fail "no $value in Apps & features"
done

# The installed game in a window; the title is shot from the screen, and must not be black.
shot="$build/title-wine.png"
rm -f "$shot"
# Wine's desktop, started by the suite without a display, would hold no window: it starts again on Xvfb's.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w || true
# A first start in a fresh prefix can take a while: the screen is shot every few seconds until the title is
# on it, for a minute at most.
# The game's own window, whatever video driver the caller's headless tests ask for.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$1" "$2/mirelunde.exe" --windowed --remember 2>"$3.log" &
    for attempt in $(seq 12); do
        sleep 5
        import -window root "$3"
        mean="$(convert "$3" -colorspace Gray -format "%[fx:mean]" info:)"
        awk -v m="$mean" "BEGIN { exit !(m > 0.003) }" && break
    done
    "$4" -k' shot "$wine" "$installed" "$shot" "$wineserver" || true
"$wineserver" -w || true
if [ ! -f "$shot" ]; then
    fail "no screenshot of the title"
else
    mean="$(convert "$shot" -colorspace Gray -format '%[fx:mean]' info:)"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.003) }' || fail "the title shot is black (mean $mean)"
fi
[ -f "$roaming/settings" ] || fail "no settings in AppData\\Roaming\\mirelunde"

# A save made by the installed game with the test script, byte for byte the Linux build's.
script="$build/save.script"
printf '%s\n' 'frames 170' 'move 400 325' 'down' 'frames 1' 'up' 'frames 80' 'move 765 35' 'pulse 3000' >"$script"
(cd "$build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 "$wine" "$installed/mirelunde.exe" \
    --test-script save.script) || fail "the installed game failed with the test script"
save="$roaming/save.dat"
if [ ! -f "$save" ] || [ "$(stat -c %s "$save")" != 1396 ]; then
    fail "no save of 1396 bytes in AppData\\Roaming\\mirelunde"
elif [ -x "$native/mirelunde" ]; then
    linux="$(mktemp -d)"
    (cd "$linux" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$linux" XDG_DATA_HOME="$linux/data" \
        XDG_CONFIG_HOME="$linux/config" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 \
        "$native/mirelunde" --test-script "$script" 2>/dev/null) || fail "the Linux build failed with the test script"
    cmp -s "$save" "$linux/data/mirelunde/save.dat" || fail "the save differs from the Linux build's"
    rm -rf "$linux"
else
    echo "wine test: no Linux build in $native, the save is not compared"
fi

# Uninstalled silently: nothing of the game is left but the save and the settings.
"$wine" "$installed/uninstall.exe" /S
"$wineserver" -w
sleep 2
"$wineserver" -w
[ ! -e "$installed" ] || fail "left after uninstalling: $(cd "$installed" && find . | head -n 5 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start menu entry is left"
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "the Apps & features entry is left"
left="$(cd "$roaming" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
# (mirelunde.lock is the save folder's lock file, the game's own.)
[ "$left" = "./mirelunde.lock ./save.dat ./settings " ] ||
    fail "AppData\\Roaming\\mirelunde holds '$left', not the save and settings alone"

echo "wine test: $([ $status -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - started)) s"
exit $status
