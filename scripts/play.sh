#!/usr/bin/env bash
# Builds the desktop host and plays: in a window when a display is available,
# otherwise headless with the bundled demo script, writing screenshots and a
# trace under out/. Extra arguments go to plumtuft (see `plumtuft --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset play >/dev/null
cmake --build --preset play --target plumtuft
bin=build/play/host/plumtuft

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  mkdir -p out/data
  exec "$bin" --data-dir out/data "$@"
fi

# No display: a fresh install, a set seed and a set day each time, so the run is the same every time.
rm -rf out/shots out/headless-data
mkdir -p out/shots
"$bin" --headless --seed 1 --today 2024-05-03 --data-dir out/headless-data --script host/scripts/demo.txt \
  --trace out/trace.tsv --screenshot out/shots/99-end.png "$@"
echo "No display, so played headless with host/scripts/demo.txt:"
echo "  screenshots: $(pwd)/out/shots/"
echo "  trace:       $(pwd)/out/trace.tsv"
