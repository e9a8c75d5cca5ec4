#!/usr/bin/env bash
# Builds the Debian package from the build folder, installs it with dpkg into
# a scratch root (and with cmake --install into another), checks that both
# hold what a user needs, and runs the installed programs on the installed
# demo.
set -euo pipefail
build_dir=$1
source_dir=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$scratch/out" >/dev/null)
package=$(ls "$scratch"/out/tvdispo_*.deb)
echo "package: $(basename "$package") ($(stat -c %s "$package") bytes)"

depends=$(dpkg-deb -f "$package" Depends)
recommends=$(dpkg-deb -f "$package" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for library in libzip libpugixml libicu libstdc++6 libc6; do
    [[ "$depends" == *"$library"* ]] || { echo "Depends lacks $library" >&2; exit 1; }
done
[[ "$recommends" == *libreoffice-calc* ]] || { echo "Recommends lacks LibreOffice Calc" >&2; exit 1; }

root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
dpkg --instdir="$root" --admindir="$root/var/lib/dpkg" --force-depends --force-not-root \
     --force-script-chrootless -i "$package" >/dev/null

# What a user needs: the programs, their man pages, the README, the guide and
# config reference, and the demo folder, from the package and from
# cmake --install alike.
doc=usr/share/doc/tvdispo
wanted=(usr/bin/tvdispo usr/bin/tvdispo-cells
        usr/share/man/man1/tvdispo.1.gz usr/share/man/man1/tvdispo-cells.1.gz
        "$doc/README.md" "$doc/docs/guide.md" "$doc/docs/config.md" "$doc/examples/README.md")
for file in "$source_dir"/examples/demo/*; do wanted+=("$doc/examples/demo/$(basename "$file")"); done
installed_files() {  # the files under $1, relative to it, sorted
    (cd "$1" && find . -type f -printf '%P\n' | sort)
}
prefix="$scratch/prefix"
cmake --install "$build_dir" --prefix "$prefix/usr" >/dev/null
for file in "${wanted[@]}"; do
    [[ -f "$root/$file" ]] || { echo "the package lacks /$file" >&2; exit 1; }
    [[ -f "$prefix/$file" ]] || { echo "cmake --install lacks /$file" >&2; exit 1; }
done
diff <(installed_files "$prefix") <(installed_files "$root" | grep -v '^var/lib/dpkg/') ||
    { echo "the package and cmake --install install different files" >&2; exit 1; }
for file in README.md docs/guide.md docs/config.md examples/README.md; do
    cmp -s "$source_dir/$file" "$root/$doc/$file" || { echo "/$doc/$file differs" >&2; exit 1; }
done
for file in "$source_dir"/examples/demo/*; do
    cmp -s "$file" "$root/$doc/examples/demo/$(basename "$file")" ||
        { echo "the installed demo's $(basename "$file") differs" >&2; exit 1; }
done

# Every file that the installed documents link to or show (pictures included)
# is installed beside them, so that they read whole where they are installed.
for file in README.md docs/guide.md docs/config.md examples/README.md; do
    folder=$(dirname "$root/$doc/$file")
    for target in $(grep -o '](\([^)#][^)]*\))' "$root/$doc/$file" | sed 's/^](//; s/)$//; s/#.*//' |
                    grep -v '^[a-z]*://' | sort -u); do
        [[ -e "$folder/$target" ]] || { echo "/$doc/$file links to $target, not installed" >&2; exit 1; }
    done
done

version=$("$root/usr/bin/tvdispo" --version)
echo "installed: $version"
[[ "$version" == *"$(sed -n 's/^project(tvdispo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"* ]]

# Each man page names every option of its program's usage line, and
# tvdispo's says what the log leaves out.
man_text() { zcat "$root/usr/share/man/man1/$1.1.gz" | sed 's/\\-/-/g'; }
for program in tvdispo tvdispo-cells; do
    help=$("$root/usr/bin/$program" --help)
    page=$(man_text "$program")
    options=$(grep -i -m1 '^usage:' <<<"$help" | grep -o -- '--[a-z-]*')
    [[ -n $options ]] || { echo "no options in the usage line of $program" >&2; exit 1; }
    for option in $options; do
        grep -q -- "$option" <<<"$page" || { echo "man $program does not name $option" >&2; exit 1; }
    done
    grep -q 'EXIT STATUS' <<<"$page"
    if command -v groff >/dev/null; then
        warnings=$(zcat "$root/usr/share/man/man1/$program.1.gz" | groff -man -ww -z 2>&1)
        [[ -z $warnings ]] || { echo "man $program: $warnings" >&2; exit 1; }
    fi
done
page=$(man_text tvdispo | tr '\n' ' ')
grep -q 'neither the progress lines' <<<"$page" ||
    { echo "man tvdispo does not say that the log leaves out the progress lines" >&2; exit 1; }
! grep -q 'every line that the run printed' <<<"$page" ||
    { echo "man tvdispo still says the log holds every printed line" >&2; exit 1; }

# The demo, run by the installed binary, fills its four forms. Its legacy
# blank needs LibreOffice: without it the test ends as skipped (status 77).
if ! command -v soffice >/dev/null; then
    echo "skipped: LibreOffice (soffice) is not on PATH; the demo run needs it"
    exit 77
fi
# The installed demo, copied as the README says.
demo="$scratch/demo"
cp -r "$root/$doc/examples/demo" "$demo"
(cd "$demo" && "$root/usr/bin/tvdispo" >/dev/null)
forms=$(ls "$demo" | grep -c '^Dispozicija ')
[[ $forms -eq 4 ]] || { echo "the demo made $forms forms, not 4" >&2; exit 1; }
"$root/usr/bin/tvdispo-cells" "$demo/Dispozicija ALPHA  - Acme Foods Crunchy Oats 1.5.2027-31.5.2027.xlsx" |
    grep -q $'^TV Aurora\tF9\ttext\tA\t'
echo "installed binary filled the demo"
