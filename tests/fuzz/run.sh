#!/bin/bash
# tests/fuzz/run.sh BUILD_DIR [SECONDS]: writes the seed corpora with make_seeds and runs each fuzz
# target for SECONDS (default 30) on a copy of its seeds; fails on the first crash or sanitizer report.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
bin=$(cd "$build" && pwd)/tests/fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Store creation writes its key-definition file two levels up: keep it inside the work directory.
mkdir -p "$work/a/b"
(cd "$work/a/b" && "$bin/make_seeds" "$work/seeds")
run() {
    local target=$1 seeds=$2
    mkdir -p "$work/corpus-$target"
    cp "$work/seeds/$seeds"/* "$work/corpus-$target/"
    echo "== $target: ${seconds}s"
    (cd "$work/a/b" && "$bin/$target" -max_total_time="$seconds" -max_len=200000 -rss_limit_mb=4096 \
        -print_final_stats=0 "$work/corpus-$target" 2>&1 | tail -n 3)
    [ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
}
run fuzz_pack_verify verify
run fuzz_template_reader template
run fuzz_profile_import profile
