# Debian's source packages through an apt configuration of the build's own:
# its own sources list (deb-src lines for the mirror the machine already
# uses), lists and cache, all under the cache folder. The machine's apt
# configuration is only read; apt checks the sources' signatures with the
# machine's keyrings as for any other download.
# Sourced by scripts/mabu.sh; needs $win_cache.

win_apt=$win_cache/apt

# The machine's release suites (bookworm, bookworm-updates, ...) as deb-src
# lines, from its one-line and deb822 sources. Other repositories the
# machine may list are left out: they need not carry sources.
machine_source_lines() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    {
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
        done
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            # One stanza per blank-line-separated block; only a Signed-By
            # that names a file is kept (an inline key makes apt fall back
            # to the machine's trusted keys).
            awk '
                function flush(   i, j, n, m, u, s, opt) {
                    if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no" && uris != "") {
                        opt = (signed ~ /^\//) ? "[signed-by=" signed "] " : ""
                        n = split(uris, u, " "); m = split(suites, s, " ")
                        for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
                            print "deb-src " opt u[i] " " s[j] " " comps
                    }
                    types = uris = suites = comps = signed = enabled = ""
                }
                /^[[:space:]]*#/ { next }
                /^[[:space:]]*$/ { flush(); next }
                /^[^[:space:]]/ {
                    key = tolower($1); sub(/:$/, "", key)
                    value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
                    if (key == "types") types = value
                    else if (key == "uris") uris = value
                    else if (key == "suites") suites = value
                    else if (key == "components") comps = value
                    else if (key == "signed-by") signed = value
                    else if (key == "enabled") enabled = value
                }
                END { flush() }
            ' "$f"
        done
    } | awk -v codename="$codename" '
        # Fields: deb-src [options] URI SUITE COMPONENTS..., the options
        # possibly spread over several fields.
        {
            i = 2
            if ($2 ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
            suite = $(i + 1)
        }
        suite == codename || index(suite, codename "-") == 1
    ' | sort -u
}

# Writes the private configuration; apt then reads only it (and the
# machine's apt.conf.d, for settings such as a proxy).
win_apt_setup() {
    mkdir -p "$win_apt/lists/partial" "$win_apt/cache/archives/partial" "$win_apt/sources.list.d"
    machine_source_lines > "$win_apt/sources.list.new"
    if [ ! -s "$win_apt/sources.list.new" ]; then
        echo "no Debian release found in the machine's apt sources" >&2
        return 1
    fi
    mv "$win_apt/sources.list.new" "$win_apt/sources.list"
    cat > "$win_apt/apt.conf" <<EOF
Dir::Etc::SourceList "$win_apt/sources.list";
Dir::Etc::SourceParts "$win_apt/sources.list.d";
Dir::State::Lists "$win_apt/lists";
Dir::Cache "$win_apt/cache";
EOF
    export APT_CONFIG=$win_apt/apt.conf
    # The source lists are read again once a day (or when the sources
    # changed); the versions, and so the cache key, come from them.
    local stamp=$win_apt/lists/.updated
    if [ ! -f "$stamp" ] || [ "$win_apt/sources.list" -nt "$stamp" ] ||
       [ -n "$(find "$stamp" -mmin +1440)" ]; then
        apt-get update
        touch "$stamp"
    fi
}

# The version apt would fetch of a source package: the highest listed.
source_version() {
    local best="" v
    for v in $(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p'); do
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done
    [ -n "$best" ] || { echo "no source package $1" >&2; return 1; }
    echo "$best"
}

# fetch_source PACKAGE VERSION: unpacked (Debian's patches applied) into
# $win_cache/src/PACKAGE-VERSION, once.
fetch_source() {
    local dir=$win_cache/src/$1-${2#*:}
    [ -f "$dir/.fetched" ] && return 0
    local work=$win_cache/src/.fetch-$1
    rm -rf "$work" "$dir"
    mkdir -p "$work"
    # apt downloads as its own unprivileged user where it can write there.
    [ "$(id -u)" -ne 0 ] || ! id _apt >/dev/null 2>&1 || chown _apt "$work"
    (cd "$work" && apt-get -q source "$1=$2")
    local unpacked
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -n "$unpacked" ] || { echo "apt-get source $1 unpacked nothing" >&2; return 1; }
    mv "$unpacked" "$dir"
    rm -rf "$work"
    touch "$dir/.fetched"
}
