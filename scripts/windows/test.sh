#!/usr/bin/env bash
# test.sh OUT_DIR LINUX_BUILD_DIR [JOBS]
#
# First runs the unit and end-to-end tests built for Windows
# (OUT_DIR/project) with ctest under Wine, JOBS at a time (4). Then runs the
# Windows programs from the unpacked zip (OUT_DIR/tvdispo-*-windows-x64.zip)
# under Wine and holds them against the Linux build of the same sources
# (LINUX_BUILD_DIR/tvdispo, tvdispo-cells):
#   - the demo's modern profiles, in a folder and with files whose names hold
#     "Ž" and "ć", give the same console lines, the same log, forms of the
#     same names and, read by the Linux tvdispo-cells, the same cells;
#   - the Windows tvdispo-cells reads those forms as the Linux one does;
#   - a second run over the first one's forms replaces them alike and leaves
#     no temporary file;
#   - a legacy .xls profile without LibreOffice ends the run with the message
#     that names the converter, keeping the forms saved before it.
# Prints one line per check and, last, "N passed, N failed, N skipped".
set -uo pipefail

out_dir=$(realpath -m "${1:-build-windows}")
linux_build=$(realpath -m "${2:-build}")
jobs=${3:-4}
script_dir=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$script_dir/../..")
wine="$script_dir/wine.sh"
export TVDISPO_WINEPREFIX="$out_dir/wine"

passed=0
failed=0
skipped=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1${2:+: $2}"; failed=$((failed + 1)); }
skip() { echo "SKIP $1: $2"; skipped=$((skipped + 1)); }
check() {  # check NAME COMMAND...
    local name=$1
    shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}

zip_file=$(ls "$out_dir"/tvdispo-*-windows-x64.zip 2>/dev/null | head -n 1)
if [[ -z "$zip_file" || ! -x "$linux_build/tvdispo" || ! -x "$linux_build/tvdispo-cells" ]]; then
    echo "test-windows: needs the zip in $out_dir (make windows) and the Linux build in" \
        "$linux_build (make build)" >&2
    exit 1
fi

"$wine" --keep-server "$out_dir"
trap '"$wine" --end-server "$out_dir"' EXIT

# The tests' regular expression for ctest -R: exactly the names given.
names_pattern() {
    python3 -c 'import re, sys; print("^(" + "|".join(map(re.escape, sys.argv[1:])) + ")$")' "$@"
}

# Now and then, on a loaded machine, Wine fails to start a test program at
# all: it gives no output. Only such a test is run again, twice at most; a
# test that ran and failed is never run again, so a flaky test shows.
run_unit_tests() {
    local project=$1 attempt line
    local -a ran_failed=() unstarted=()
    (cd "$project" && ctest --output-on-failure -j "$jobs") && return 0
    for attempt in 1 2 3; do
        unstarted=()
        while IFS= read -r line; do
            case $line in
                "unstarted "*) unstarted+=("${line#unstarted }") ;;
                "failed "*) ran_failed+=("${line#failed }") ;;
            esac
        done < <(python3 "$script_dir/unstarted_tests.py" "$project/Testing/Temporary/LastTest.log")
        [[ ${#unstarted[@]} -eq 0 || $attempt -eq 3 ]] && break
        echo "test-windows: Wine did not start ${#unstarted[@]} test(s), run again:" \
            "${unstarted[*]}"
        (cd "$project" && ctest --output-on-failure -R "$(names_pattern "${unstarted[@]}")") &&
            { unstarted=(); break; }
    done
    if [[ ${#ran_failed[@]} -gt 0 ]]; then
        echo "test-windows: failed: ${ran_failed[*]}"
    fi
    if [[ ${#unstarted[@]} -gt 0 ]]; then
        echo "test-windows: Wine did not start, three times: ${unstarted[*]}"
    fi
    [[ ${#ran_failed[@]} -eq 0 && ${#unstarted[@]} -eq 0 ]]
}

unit_status=0
if [[ -f "$out_dir/project/CTestTestfile.cmake" ]]; then
    run_unit_tests "$out_dir/project" || unit_status=1
else
    echo "test-windows: the tests were not built (TVDISPO_WINDOWS_TESTS=OFF)" >&2
    unit_status=1
fi

work="$out_dir/test-run"
rm -rf "$work"
mkdir -p "$work/unpacked"
unzip -q "$zip_file" -d "$work/unpacked"
package=$(ls -d "$work"/unpacked/tvdispo-*-windows-x64)
check "zip holds the programs, README, guide, config reference and demo" \
    test -f "$package/tvdispo.exe" -a -f "$package/tvdispo-cells.exe" -a -f "$package/README.md" \
    -a -f "$package/docs/guide.md" -a -f "$package/docs/config.md" \
    -a -f "$package/demo/config.json"
demo_readme_for_windows() {
    [[ -f "$package/demo/README.txt" && ! -e "$package/demo/README.md" ]] &&
        grep -q "tvdispo.exe" "$package/demo/README.txt" &&
        ! grep -q "make demo" "$package/demo/README.txt"
}
check "the demo's README is the one for Windows" demo_readme_for_windows

# The demo's campaign with non-ASCII names: the folder, the plan, a blank,
# and a profile whose upper-cased name goes into the form's file name. The
# legacy profile is left out (its station is then reported as unmapped).
make_campaign() {
    local folder=$1 with_legacy=$2
    mkdir -p "$folder"
    cp "$package"/demo/*.xlsx "$package"/demo/*.xls "$folder/"
    mv "$folder/plan.xlsx" "$folder/plan Žć.xlsx"
    mv "$folder/blank_alpha.xlsx" "$folder/blank_ćalpha.xlsx"
    python3 - "$package/demo/config.json" "$folder/config.json" "$with_legacy" <<'PYTHON'
import json, sys
config = json.load(open(sys.argv[1], encoding="utf-8"))
config["general"]["file_plan"] = "plan Žć.xlsx"
config["čalfa_disp"] = config.pop("alpha_disp")
config["čalfa_disp"]["file_disposition_blank"] = "blank_ćalpha.xlsx"
mappings = config["tv_disp_mappings"]
for station, profile in list(mappings.items()):
    if profile == "alpha_disp":
        mappings[station] = "čalfa_disp"
    if sys.argv[3] != "yes" and profile == "beta_disp":
        del mappings[station]
json.dump(config, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False, indent=2)
PYTHON
}

# Runs a program in a folder: OUTPUT.out, OUTPUT.err and OUTPUT.status.
run_linux() {
    (cd "$1" && "$linux_build/tvdispo" >"$2.out" 2>"$2.err" </dev/null; echo $? >"$2.status")
}
run_windows() {
    (cd "$1" && "$wine" "$package/tvdispo.exe" >"$2.out" 2>"$2.err" </dev/null
     echo $? >"$2.status")
    # The Windows console's line ends; Wine's own notes on standard error.
    sed -i 's/\r$//' "$2.out" "$2.err"
    sed -i '/^wine: /d' "$2.err"
}

forms_of() { (cd "$1" && ls -1 Dispozicija* 2>/dev/null | LC_ALL=C sort); }
same_output() { [[ -s "$1" ]] && cmp -s "$1" "$2"; }

# Each form read by the Linux tvdispo-cells gives the same text in both folders.
same_cells() {
    local linux=$1 windows=$2 form compared=0
    while IFS= read -r form; do
        [[ "$form" == *.xlsx ]] || continue
        compared=$((compared + 1))
        "$linux_build/tvdispo-cells" "$linux/$form" >"$work/cells.linux" 2>&1 || return 1
        "$linux_build/tvdispo-cells" "$windows/$form" >"$work/cells.windows" 2>&1 || return 1
        cmp -s "$work/cells.linux" "$work/cells.windows" || {
            diff "$work/cells.linux" "$work/cells.windows" | head -n 10
            return 1
        }
    done < <(forms_of "$linux")
    [[ $compared -gt 0 ]]
}

# The Windows tvdispo-cells reads each form as the Linux one does.
same_reading() {
    local folder=$1 form compared=0
    while IFS= read -r form; do
        [[ "$form" == *.xlsx ]] || continue
        compared=$((compared + 1))
        "$linux_build/tvdispo-cells" "$folder/$form" >"$work/read.linux" 2>&1 || return 1
        (cd "$folder" && "$wine" "$package/tvdispo-cells.exe" "$form" </dev/null \
            >"$work/read.windows" 2>/dev/null) || return 1
        sed -i 's/\r$//' "$work/read.windows"
        cmp -s "$work/read.linux" "$work/read.windows" || {
            diff "$work/read.linux" "$work/read.windows" | head -n 10
            return 1
        }
    done < <(forms_of "$folder")
    [[ $compared -gt 0 ]]
}

no_temporary_files() { ! ls -A "$1" | grep -q '^\.'; }
logs_alike() { cmp -s <(cat "$1"/log_*.txt) <(cat "$2"/log_*.txt); }
one_log() { [[ $(ls "$1"/log_*.txt 2>/dev/null | wc -l) -ge 1 ]]; }

linux="$work/linux/Kampanja Žć"
windows="$work/windows/Kampanja Žć"
make_campaign "$linux" no
make_campaign "$windows" no
run_linux "$linux" "$work/linux-run"
run_windows "$windows" "$work/windows-run"

check "modern profiles: exit status 0 under Wine" \
    test "$(cat "$work/windows-run.status")" = 0 -a "$(cat "$work/linux-run.status")" = 0
check "modern profiles: the same console lines" same_output "$work/linux-run.out" "$work/windows-run.out"
check "modern profiles: nothing on standard error" test ! -s "$work/windows-run.err"
check "modern profiles: a log of the same lines" logs_alike "$linux" "$windows"
names_alike() {
    [[ $(ls "$windows" | grep -c "^Dispozicija ČALFA ") == 1 ]] &&
        cmp -s <(forms_of "$linux") <(forms_of "$windows")
}
check "non-ASCII names: forms of the same names (\"ČALFA\" upper-cased from \"čalfa\")" names_alike
check "modern profiles: the same cells in every form" same_cells "$linux" "$windows"
check "tvdispo-cells.exe reads the forms as tvdispo-cells does" same_reading "$windows"
check "modern profiles: no temporary file left" no_temporary_files "$windows"

# A second run replaces the forms in place.
sleep 1  # a log of its own (the name has the second)
run_linux "$linux" "$work/linux-again"
run_windows "$windows" "$work/windows-again"
second_run_alike() {
    [[ $(cat "$work/windows-again.status") == 0 ]] && same_cells "$linux" "$windows"
}
check "second run: exit status 0 and the same cells after replacing the forms" second_run_alike
check "second run: no temporary file left" no_temporary_files "$windows"

# The legacy profile needs LibreOffice, which is not installed under Wine.
legacy="$work/legacy/Kampanja Žć"
make_campaign "$legacy" yes
run_windows "$legacy" "$work/legacy-run"
converter_named() {
    [[ $(cat "$work/legacy-run.status") == 1 ]] &&
        grep -q 'Legacy .xls blanks need LibreOffice (calc): the program "soffice" was not found' \
            "$work/legacy-run.err"
}
earlier_forms_kept() {
    ls "$legacy" | grep -q "^Dispozicija ČALFA .*\.xlsx$" && no_temporary_files "$legacy"
}
check "legacy blank without LibreOffice: status 1, the message names the converter" converter_named
check "legacy blank without LibreOffice: the forms saved before it stay, no temporary file" \
    earlier_forms_kept
skip "legacy .xls conversion under Wine" \
    "LibreOffice for Windows cannot be installed here (no download but Debian's packages)"

echo
echo "test-windows: $passed passed, $failed failed, $skipped skipped"
[[ $failed -eq 0 && $unit_status -eq 0 ]]
