#!/usr/bin/env bash
# Runs one GUI test process on a virtual X display of its own, so GUI tests run side by side without
# sharing focus, windows or modal dialogs. Each server gets a display number drawn at random from a
# wide range rather than the lowest free one: a server that is still shutting down removes its socket
# after its lock file, so a new server started on the number it just gave up could lose its socket and
# be unreachable. Xvfb answers on -displayfd once it is ready; a number in use is drawn again. Listing
# the tests needs no display.
#   own_display.sh PROGRAM [ARGS...]
set -u
for arg in "$@"; do
  case "$arg" in --gtest_list_tests) exec "$@" ;; esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-display.XXXXXX") || exit 2
xvfb=""
# The server is asked to end and given ten seconds before it is killed: a test must never wait on the
# ending of its display.
stop_server() {
  [ -n "$xvfb" ] || return 0
  kill "$xvfb" 2>/dev/null
  for _ in $(seq 100); do
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=""
}
finish() {
  stop_server
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

mkfifo "$work/number" || exit 2
number=""
for attempt in 1 2 3 4 5 6 7 8; do
  wanted=$(( 1000 + (RANDOM * 32768 + RANDOM) % 60000 ))
  # The server's output goes to its log, never to the test's: ctest waits for every holder of that.
  Xvfb ":$wanted" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/number" >"$work/xvfb.log" 2>&1 </dev/null &
  xvfb=$!
  read -r -t 30 number <"$work/number"
  [ -n "$number" ] && break
  stop_server
done
if [ -z "$number" ]; then
  echo "own_display.sh: the virtual X server did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
# As on a machine without a desktop session: GTK keeps its settings in memory instead of asking dconf
# for a session bus, and loads no accessibility bridge.
DISPLAY=":$number" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$@"
exit $?
