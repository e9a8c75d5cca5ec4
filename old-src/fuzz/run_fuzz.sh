#!/usr/bin/env bash
# Runs the fuzz targets built in BUILD_DIR, each for SECONDS, one after the
# other, on corpora kept in BUILD_DIR/fuzz-corpus/TARGET (seeded on first use
# from the shared corpus and from small inputs made here; the shared folder is
# only read). Findings go to BUILD_DIR/fuzz-findings/TARGET.
#   fuzz/run_fuzz.sh BUILD_DIR SECONDS [TARGET...]
# FUZZ_SEED fixes libFuzzer's random seed (a short run in CI repeats itself);
# unset, each run draws its own.
set -euo pipefail

build_dir=$(realpath "$1")
seconds=$2
shift 2
project=$(realpath "$(dirname "$0")/..")
shared=${TVDISPO_SHARED_FOLDER:-$project/../shared}
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for binary in "$build_dir"/fuzz/*_fuzz; do targets+=("$(basename "$binary")"); done
fi

# Workbooks of the shared corpus and the demo, small enough for -max_len.
seed_workbooks() {
    local into=$1
    find "$shared/corpus/xlsx" "$project/examples/demo" -maxdepth 1 -name '*.xlsx' -size -256k \
        -exec cp -n -t "$into" {} + 2>/dev/null || true
}

# The parts that workbook_parts_fuzz reads, from the shared corpus: the
# workbook, first sheet, shared strings and styles parts, joined by the
# separator that target splits at.
seed_parts() {
    local into=$1 workbook part
    [[ -d $shared/corpus/xlsx ]] || return 0
    find "$shared/corpus/xlsx" -maxdepth 1 -name '*.xlsx' -size -256k | while read -r workbook; do
        {
            for part in xl/workbook.xml xl/worksheets/sheet1.xml xl/sharedStrings.xml xl/styles.xml; do
                unzip -p "$workbook" "$part" 2>/dev/null | head -c 16000 || true
                printf '\n<!--part-->\n'
            done
        } >"$into/$(basename "$workbook" .xlsx).parts"
    done
}

# A few config.json texts: the demo's, and small ones of each kind of value.
seed_config() {
    local into=$1
    cp -n "$project/examples/demo/config.json" "$into/demo.json"
    printf '{}' >"$into/empty_object.json"
    printf '{"general": {"row_max": 200, "col_min": 6, "spot_labels": ["A", 1, true, null]}}' \
        >"$into/general.json"
    printf '{"alpha_disp": {"just_copy": 1.0, "take_first_sheet": "yes", "row_disp_client": 2}, "tv_disp_mappings": {"tv aurora": "alpha_disp"}}' \
        >"$into/mapping.json"
}

# Time texts (first byte 0), cell texts (1), numbers (2), hours (3), dates (4).
seed_time() {
    local into=$1
    printf '\x0020:30' >"$into/time_hhmm"
    printf '\x00 25:15.5:00 extra' >"$into/time_fields"
    printf '\x00None' >"$into/time_none"
    printf '\x01 1,2,3 ' >"$into/text_days"
    printf '\x01\xc2\xa0TV Aurora\xc2\xa0' >"$into/text_name"
    printf '\x02\x00\x00\x00\x00\x00\x00\x38\x40' >"$into/number_24"
    printf '\x03\x00\x00\x00\x00\x00\x80\x34\x40' >"$into/hours_20_5"
    printf '\x04\x0c\x00\x60\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$into/date"
}

# What each target reads, its dictionary and its longest input.
options_of() {
    case $1 in
        config_fuzz) echo "-dict=$project/fuzz/config.dict -max_len=4096" ;;
        time_fuzz) echo "-max_len=256" ;;
        workbook_parts_fuzz) echo "-dict=$project/fuzz/xml.dict -max_len=65536" ;;
        plan_fuzz) echo "-max_len=262144 -close_fd_mask=1" ;;
        *) echo "-max_len=262144" ;;
    esac
}

seed() {
    case $1 in
        config_fuzz) seed_config "$2" ;;
        time_fuzz) seed_time "$2" ;;
        workbook_parts_fuzz) seed_parts "$2" ;;
        *) seed_workbooks "$2" ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    binary=$build_dir/fuzz/$target
    [[ -x $binary ]] || { echo "run_fuzz: no $binary" >&2; exit 1; }
    corpus=$build_dir/fuzz-corpus/$target
    findings=$build_dir/fuzz-findings/$target
    mkdir -p "$corpus" "$findings"
    [[ -n $(ls -A "$corpus") ]] || seed "$target" "$corpus"
    echo "run_fuzz: $target for $seconds s"
    # shellcheck disable=SC2046
    if ! "$binary" $(options_of "$target") -seed="${FUZZ_SEED:-0}" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -timeout=10 -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" \
        2>"$build_dir/fuzz-findings/$target.log"; then
        echo "run_fuzz: $target found a fault, see $findings and $target.log" >&2
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$build_dir/fuzz-findings/$target.log" || true
done
exit $status
