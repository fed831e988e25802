#!/usr/bin/env bash
# Runs the window tests (the GUI tests that check what the display does: a size, a window shown, painted
# or holding the focus) of the sanitizer build, each up to REPEATS times, while six busy loops keep the
# processors busy: a test that guessed the machine's speed instead of waiting for the display fails here.
# Build first: make build-asan.
# Usage: scripts/gui-tests-under-load.sh [REPEATS] [BUILD_DIR]   (defaults: 10, build-asan)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
repeats=${1:-10}
build=${2:-build-asan}
tests='^(MainFrameTest|HarnessTest\.Wait|LogGridTest\.ShownConsole|BitmapWindowsTest\.(UnknownImage|SplashClient)'
tests+='|TftpLogFrameTest|SettingDirDialogTest\.FieldsShow|BoundControlsTest\.ClickAndFocus'
tests+='|ReadBackTest\.ARefusedValueIsMarked|CommandsTest\.TheStatusLine)'

# The busy loops, and ctest when the script is stopped, end with the script.
pids=()
trap 'kill "${pids[@]}" 2>/dev/null' EXIT
trap 'exit 143' TERM INT HUP
for i in 1 2 3 4 5 6; do
  ( while :; do :; done ) &
  pids+=($!)
done
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  ctest --test-dir "$root/$build" -R "$tests" --repeat until-fail:"$repeats" -j 4 --timeout 300 \
  --output-on-failure --no-tests=error &
pids+=($!)
wait $!
