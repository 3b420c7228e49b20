#!/usr/bin/env bash
# The game on a machine that has nothing else: a minimal Debian 12 made from scratch (debootstrap, minbase,
# from the mirror this machine's apt uses) with only git, ca-certificates and sudo added, and an ordinary user
# with sudo. The committed game is cloned into it and set up and built by tools/play.sh as a new player would,
# with no locale in the environment; its data must match the manifest, and the built game is played headless
# to the title and into the park. With --test, tools/test.sh --quick runs there too.
#
#   bash tools/fresh-machine.sh [--test]
#
# Needs root (or sudo) for debootstrap, chroot and the mounts. The packages debootstrap fetches are kept in
# ~/.cache/mirelunde-fresh/ so that the next run is quicker; the run works without them.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"

run_tests=""
case "${1:-}" in
    --test) run_tests=yes ;;
    "") ;;
    *)
        echo "usage: $0 [--test]" >&2
        exit 2
        ;;
esac

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
suite=bookworm
start=$SECONDS

# The Debian mirror this machine's apt already uses for the suite (one-line or deb822 sources).
mirror=""
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    mirror="$(awk -v suite="$suite" '
        /^[[:space:]]*deb[[:space:]]/ {
            i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
            if ($(i + 1) == suite) { print $i; exit }
        }
        /^URIs:/ { uri = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
        /^[[:space:]]*$/ { if (found && uri != "") { print uri; exit } uri = ""; found = 0 }
        END { if (found && uri != "") print uri }
    ' "$file" | head -1)"
    [ -n "$mirror" ] && break
done
[ -n "$mirror" ] || { echo "fresh-machine: no apt source for $suite found in /etc/apt" >&2; exit 1; }
case "$mirror" in
    http://* | https://*) ;;
    *)
        echo "fresh-machine: the $suite source is not a web mirror: $mirror" >&2
        exit 1
        ;;
esac
echo "fresh-machine: $suite from $mirror"

command -v debootstrap > /dev/null || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends debootstrap

cache="${XDG_CACHE_HOME:-$HOME/.cache}/mirelunde-fresh"
tarball="$cache/$suite-minbase-$(dpkg --print-architecture).tar.gz"
work="$(mktemp -d "${TMPDIR:-/var/tmp}/mirelunde-fresh.XXXXXX")"
target="$work/root"
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        $sudo umount -l "${mounted[$i]}" 2> /dev/null || true
    done
    # Never remove through a mount that is still there (the machine's own /dev).
    if findmnt -rn -o TARGET | grep -q "^$work/"; then
        echo "fresh-machine: $work is still mounted on; left in place" >&2
        return
    fi
    $sudo rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# The packages once, kept as debootstrap's tarball; the system is unpacked from it each time.
if [ ! -s "$tarball" ]; then
    mkdir -p "$cache"
    echo "fresh-machine: fetching the packages into $tarball"
    $sudo debootstrap --variant=minbase --include=git,ca-certificates,sudo --make-tarball="$tarball.part" \
        "$suite" "$work/fetch" "$mirror" > "$work/fetch.log" 2>&1 || { tail -20 "$work/fetch.log"; exit 1; }
    $sudo mv "$tarball.part" "$tarball"
    $sudo rm -rf "$work/fetch"
fi
$sudo debootstrap --variant=minbase --include=git,ca-certificates,sudo --unpack-tarball="$tarball" \
    "$suite" "$target" "$mirror" > "$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; exit 1; }
echo "fresh-machine: minimal $suite made in $((SECONDS - start)) s ($($sudo du -sm "$target" | cut -f1) MB)"

# The same apt sources as this machine (those whose keys the new system has), its name server.
$sudo rm -f "$target/etc/apt/sources.list"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    keys_present=yes
    for key in $(sed -n 's/.*[Ss]igned-[Bb]y[:=][[:space:]]*\([^] ]*\).*/\1/p' "$file"); do
        [ -e "$target$key" ] || keys_present=""
    done
    [ -n "$keys_present" ] && $sudo cp "$file" "$target$file"
done
$sudo cp -L /etc/resolv.conf "$target/etc/resolv.conf"

for mount in proc dev dev/pts; do
    case "$mount" in
        proc) $sudo mount -t proc proc "$target/proc" ;;
        *) $sudo mount --bind "/$mount" "$target/$mount" ;;
    esac
    mounted+=("$target/$mount")
done

# An ordinary user who may use sudo, as on a player's machine, and the committed game in their home.
$sudo chroot "$target" useradd --create-home --shell /bin/bash player
echo "player ALL=(ALL) NOPASSWD: ALL" | $sudo tee "$target/etc/sudoers.d/player" > /dev/null
$sudo chmod 0440 "$target/etc/sudoers.d/player"
head="$(git rev-parse HEAD)"
$sudo git clone --quiet --no-hardlinks "$source_dir" "$target/home/player/mirelunde"
$sudo git -C "$target/home/player/mirelunde" checkout --quiet --detach "$head"
$sudo chroot "$target" chown -R player:player /home/player/mirelunde
echo "fresh-machine: cloned $head"

# As the player, with nothing in the environment but the basics: no LANG, no LC_*, no display.
as_player() {
    $sudo chroot --userspec=player:player "$target" /usr/bin/env -i HOME=/home/player USER=player \
        PATH=/usr/local/bin:/usr/bin:/bin TERM=dumb bash -c "cd ~/mirelunde && $1"
}
build_start=$SECONDS
as_player "bash tools/play.sh --build-only" > "$work/play.log" 2>&1 ||
    { tail -40 "$work/play.log"; echo "fresh-machine: tools/play.sh failed"; exit 1; }
echo "fresh-machine: tools/play.sh set up and built the game in $((SECONDS - build_start)) s"

# The data as made there, against the manifest committed with the game.
game="$target/home/player/mirelunde"
(cd "$game/build/data" && sha256sum --quiet --strict -c "$source_dir/assets/data.sha256") ||
    { echo "fresh-machine: the data made there differ from assets/data.sha256"; exit 1; }
echo "fresh-machine: data/ matches the manifest ($(wc -l < "$source_dir/assets/data.sha256") files)"

# The built game played headless: the title, a new game, the intro read through, the park.
as_player "mkdir -p /tmp/play && cd /tmp/play && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ~/mirelunde/build/mirelunde --test-script ~/mirelunde/packaging/screenshots.script" > "$work/game.log" 2>&1 ||
    { cat "$work/game.log"; echo "fresh-machine: the game failed"; exit 1; }
for shot in title park; do
    [ -s "$target/tmp/play/$shot.png" ] || { echo "fresh-machine: no $shot.png from the game"; exit 1; }
done
cmp -s "$target/tmp/play/title.png" "$target/tmp/play/park.png" &&
    { echo "fresh-machine: the game did not leave the title"; exit 1; }
echo "fresh-machine: the game played to the title and into the park"

if [ -n "$run_tests" ]; then
    test_start=$SECONDS
    as_player "bash tools/test.sh --quick" > "$work/test.log" 2>&1 ||
        { tail -40 "$work/test.log"; echo "fresh-machine: tools/test.sh --quick failed"; exit 1; }
    echo "fresh-machine: tools/test.sh --quick passed in $((SECONDS - test_start)) s"
fi
echo "fresh-machine: passed in $((SECONDS - start)) s"
