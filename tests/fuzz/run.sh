#!/bin/bash
# tests/fuzz/run.sh BUILD_DIR [SECONDS]: writes the seed corpora with make_seeds, adds the text seeds of
# tests/fuzz/seeds, and runs each fuzz target for SECONDS (default 30) on a copy of its seeds; fails on
# the first crash or sanitizer report.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
bin=$(cd "$build" && pwd)/tests/fuzz
here=$(cd "$(dirname "$0")" && pwd)
# The toolkit's font caches (the markup target makes fonts) are not our leaks.
export LSAN_OPTIONS="suppressions=$here/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Store creation writes its key-definition file two levels up: keep it inside the work directory.
mkdir -p "$work/a/b"
(cd "$work/a/b" && "$bin/make_seeds" "$work/seeds")
cp -r "$here/seeds/." "$work/seeds/"
run() {
    local target=$1 seeds=$2 log="$work/$1.log"
    mkdir -p "$work/corpus-$target"
    cp "$work/seeds/$seeds"/* "$work/corpus-$target/"
    echo "== $target: ${seconds}s"
    if ! (cd "$work/a/b" && "$bin/$target" -max_total_time="$seconds" -max_len=200000 -rss_limit_mb=4096 \
            -print_final_stats=0 -artifact_prefix="$bin/crash-$target-" "$work/corpus-$target" >"$log" 2>&1); then
        tail -n 40 "$log"
        echo "== $target FAILED (input kept as $bin/crash-$target-*)"
        exit 1
    fi
    grep -E "^Done" "$log" || tail -n 1 "$log"
}
run fuzz_pack_verify verify
run fuzz_template_reader template
run fuzz_profile_import profile
run fuzz_login_token login
run fuzz_cli_text cli
run fuzz_tftp_log_day tftp_log
run fuzz_settings_show settings_show
run fuzz_markup_layout markup
