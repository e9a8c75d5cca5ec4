# Sourced by the Windows build scripts: apt-get and apt-cache run against a
# private configuration under one folder, so that fetching source packages
# never changes the machine's apt sources, lists or caches.

# Writes APT_DIR/sources.list: a deb-src entry for every deb entry of the
# machine's own sources (one-line and deb822 files alike), same archives,
# suites, components and keys.
private_apt_sources() {
    local apt_dir=$1
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" \
        "$apt_dir/cache/archives/partial"
    local files=()
    [[ -f /etc/apt/sources.list ]] && files+=(/etc/apt/sources.list)
    local file
    for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] && files+=("$file")
    done
    local output="$apt_dir/sources.list.new"
    : >"$output"
    for file in "${files[@]+"${files[@]}"}"; do
        if [[ "$file" == *.sources ]]; then
            awk -f "$script_dir/deb822-to-deb-src.awk" "$file" >>"$output"
        else
            sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$file" >>"$output"
        fi
    done
    sort -u "$output" >"$apt_dir/sources.list.tmp" && rm -f "$output"
    if [[ ! -s "$apt_dir/sources.list.tmp" ]]; then
        echo "private-apt: the machine's apt sources hold no deb entry" >&2
        return 1
    fi
    mv "$apt_dir/sources.list.tmp" "$apt_dir/sources.list"
}

# The options that point apt at the private configuration. Root downloads as
# root: the sandbox user could not write into a folder that root made.
private_apt_options() {
    local apt_dir=$1
    printf '%s\n' \
        -o "Dir::Etc::sourcelist=$apt_dir/sources.list" \
        -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d" \
        -o "Dir::State=$apt_dir/state" \
        -o "Dir::Cache=$apt_dir/cache" \
        -o "APT::Sandbox::User=$(id -un)"
}

private_apt_get() {
    local apt_dir=$1
    shift
    local options
    mapfile -t options < <(private_apt_options "$apt_dir")
    apt-get -q "${options[@]}" "$@"
}

private_apt_cache() {
    local apt_dir=$1
    shift
    local options
    mapfile -t options < <(private_apt_options "$apt_dir")
    apt-cache "${options[@]}" "$@"
}

# Reads the source indexes once; later calls reuse them (delete APT_DIR to
# read them anew).
private_apt_update() {
    local apt_dir=$1
    [[ -f "$apt_dir/state/.updated" ]] && return 0
    private_apt_sources "$apt_dir"
    private_apt_get "$apt_dir" update
    touch "$apt_dir/state/.updated"
}
