#!/usr/bin/env bash
# Builds the Debian package from the build folder, installs it with dpkg into
# a scratch root, and runs the installed programs.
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
dpkg --admindir="$root/var/lib/dpkg" -L tvdispo | grep -q '/usr/share/man/man1/tvdispo.1.gz'

version=$("$root/usr/bin/tvdispo" --version)
echo "installed: $version"
[[ "$version" == *"$(sed -n 's/^project(tvdispo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"* ]]
"$root/usr/bin/tvdispo-cells" --help >/dev/null
zcat "$root/usr/share/man/man1/tvdispo.1.gz" | grep -q 'EXIT STATUS'

# The demo, run by the installed binary, fills its four forms. Its legacy
# blank needs LibreOffice: without it the test ends as skipped (status 77).
if ! command -v soffice >/dev/null; then
    echo "skipped: LibreOffice (soffice) is not on PATH; the demo run needs it"
    exit 77
fi
demo="$scratch/demo"
mkdir "$demo"
cp "$source_dir"/examples/demo/* "$demo"/
(cd "$demo" && "$root/usr/bin/tvdispo" >/dev/null)
forms=$(ls "$demo" | grep -c '^Dispozicija ')
[[ $forms -eq 4 ]] || { echo "the demo made $forms forms, not 4" >&2; exit 1; }
"$root/usr/bin/tvdispo-cells" "$demo/Dispozicija ALPHA  - Acme Foods Crunchy Oats 1.5.2027-31.5.2027.xlsx" |
    grep -q $'^TV Aurora\tF9\ttext\tA\t'
echo "installed binary filled the demo"
