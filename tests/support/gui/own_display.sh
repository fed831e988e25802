#!/usr/bin/env bash
# Runs one GUI test process on a virtual X display of its own, so GUI tests run side by side without
# sharing focus, windows or modal dialogs. Xvfb picks a free display number itself (-displayfd), so
# parallel starts never race for one. Listing the tests needs no display.
#   own_display.sh PROGRAM [ARGS...]
set -u
for arg in "$@"; do
  case "$arg" in --gtest_list_tests) exec "$@" ;; esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-display.XXXXXX") || exit 2
xvfb=""
finish() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

mkfifo "$work/number" || exit 2
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/number" 2>"$work/xvfb.log" &
xvfb=$!
number=""
read -r -t 30 number <"$work/number"
if [ -z "$number" ]; then
  echo "own_display.sh: the virtual X server did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
DISPLAY=":$number" "$@"
exit $?
