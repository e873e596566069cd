#!/usr/bin/env bash
# Builds the desktop host and plays: in a window when a display is available,
# otherwise headless with the bundled demo script, writing screenshots, a trace
# and the game's log under out/ and printing only the result and where they
# are. Extra arguments go to plumtuft (see `plumtuft --help`).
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
# The game's log goes to the trace (its log lines) and to out/game.log, not to the terminal.
set +e
"$bin" --headless --seed 1 --today 2024-05-03 --data-dir out/headless-data --script host/scripts/demo.txt \
  --trace out/trace.tsv --screenshot out/shots/99-end.png "$@" >out/game.log 2>&1
code=$?
set -e
if [ "$code" -eq 0 ]; then
  echo "No display, so played headless with host/scripts/demo.txt: the run finished."
else
  echo "No display, so played headless with host/scripts/demo.txt: the run failed (exit $code):"
  grep '^plumtuft:' out/game.log || tail -n 5 out/game.log
fi
echo "  screenshots: $(pwd)/out/shots/"
echo "  trace:       $(pwd)/out/trace.tsv"
echo "  game log:    $(pwd)/out/game.log"
exit "$code"
