#!/bin/sh
# Makes docs/editor.png, the README's picture of the editor on the default template: builds the picture
# tool, runs it on a virtual display in a scratch directory (where the editor writes its default template)
# and keeps the PNG that the toolkit's own screen capture saved.
# Usage: scripts/editor-picture.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
cmake -S "$root" -B "$root/$build" >/dev/null
cmake --build "$root/$build" --target editor_picture -j4 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"
cd "$work"
xvfb-run -a -s "-screen 0 1280x800x24" "$root/$build/tests/editor_picture" "$root/docs/editor.png" 2>/dev/null
echo "wrote docs/editor.png"
