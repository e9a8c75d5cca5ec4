#!/usr/bin/env bash
# package.sh OUT_DIR
#
# Puts the Windows programs built in OUT_DIR/project, with the README, the
# guide, the config.json reference and the demo folder (with a README for
# Windows), into
# OUT_DIR/tvdispo-VERSION-windows-x64.zip (one folder of that name inside).
set -euo pipefail

out_dir=$(realpath -m "${1:-build-windows}")
script_dir=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$script_dir/../..")
project="$out_dir/project"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$project/CMakeCache.txt")
[[ -n "$version" ]] || { echo "package: no version in $project/CMakeCache.txt" >&2; exit 1; }
name="tvdispo-$version-windows-x64"
stage="$out_dir/package/$name"
rm -rf "$out_dir/package"
mkdir -p "$stage/docs" "$stage/demo"

for program in tvdispo tvdispo-cells; do
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$project/$program.exe"
done
cp "$source_dir/README.md" "$stage/README.md"
cp "$source_dir/docs/guide.md" "$source_dir/docs/config.md" "$stage/docs/"
cp "$source_dir"/examples/demo/* "$stage/demo/"
# The demo's README for a planner on Windows, not the developers' (make demo).
cp "$script_dir/demo-README.txt" "$stage/demo/README.txt"

# Fixed times and order, so that the same sources give the same zip.
find "$stage" -exec touch -d "@${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 0)}" {} +
rm -f "$out_dir/$name.zip"
(cd "$out_dir/package" && find "$name" -print | LC_ALL=C sort | zip -q -X -@ "$out_dir/$name.zip")
echo "$out_dir/$name.zip"
