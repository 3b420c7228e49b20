# Fetches Debian's source packages of the libraries the cross builds link, and the step bookkeeping they share.
# Sourced by web-libs.sh and windows-libs.sh after they set:
#   name   the script's name, for its messages
#   work   a scratch folder (the sources are unpacked there)
#   prefix the install prefix (its .built-NAME files mark what is done)
#   log    the build log
# Then: source_dir PACKAGE DIRECTORY-PREFIX prints the unpacked tree; step NAME is true while NAME is still to
# be built; built NAME marks it done.

mkdir -p "$work" "$prefix"

# A private apt configuration with deb-src entries for the Debian archives the machine already uses, so that the
# machine's own sources stay as they are.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
python3 - "$apt_dir/parts/source.sources" "$name" <<'PY'
import glob, re, sys
stanzas = []
for file in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for block in re.split(r"\n\s*\n", open(file).read()):
        fields = dict(re.findall(r"^([A-Za-z-]+):\s*(.*)$", block, re.M))
        if "deb" in fields.get("Types", "").split() and "debian" in fields.get("URIs", ""):
            fields["Types"] = "deb-src"
            stanzas.append("\n".join(f"{k}: {v}" for k, v in fields.items()))
for file in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(file).read().splitlines()
    except OSError:
        continue
    for line in lines:
        match = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$", line.strip())
        if match and "debian" in match.group(2):
            options = (match.group(1) or "").strip("[] \t")
            stanza = f"Types: deb-src\nURIs: {match.group(2)}\nSuites: {match.group(3)}\nComponents: {match.group(4)}"
            for option in options.split():
                if option.startswith("signed-by="):
                    stanza += "\nSigned-By: " + option.split("=", 1)[1]
            stanzas.append(stanza)
if not stanzas:
    sys.exit(f"{sys.argv[2]}: no Debian archive found in the apt sources")
open(sys.argv[1], "w").write("\n\n".join(stanzas) + "\n")
PY
: >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Dir::State::Status=/var/lib/dpkg/status")
apt-get "${apt_options[@]}" update -qq >>"$log" 2>&1 || { echo "$name: apt-get update failed, see $log" >&2; exit 1; }

# The newest version first; where a mirror does not serve its files (some serve no sources for the security
# updates), the version of each suite in turn.
suites="$(sed -n 's/^Suites: //p' "$apt_dir/parts/source.sources" | tr ' ' '\n' | grep -v -- '-security$' || true)"
source_dir() {  # the unpacked tree of a source package: source_dir PACKAGE DIRECTORY-PREFIX
    local fetched=""
    find "$work" -maxdepth 1 -mindepth 1 -name "$2*" -exec rm -rf {} +  # a half-built tree from before
    for wanted in "$1" $(for suite in $suites; do echo "$1/$suite"; done); do
        if (cd "$work" && apt-get "${apt_options[@]}" source -qq "$wanted" >>"$log" 2>&1); then
            fetched=yes
            break
        fi
    done
    [ -n "$fetched" ] || { echo "$name: apt-get source $1 failed, see $log" >&2; exit 1; }
    find "$work" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n 1
}

step() {
    [ -f "$prefix/.built-$1" ] && return 1
    echo "$name: $1" >&2
    echo "==== $1" >>"$log"
}
built() { touch "$prefix/.built-$1"; }
failed() {  # failed WHAT: the end of the log and out
    echo "$name: building $1 failed, see $log" >&2
    tail -n 30 "$log" >&2
    exit 1
}
