#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR
# Installs the build to a temporary prefix, moves the whole tree elsewhere and
# plays the road into the game headless from the moved copy: the binaries
# must find their bundled assets from where they are, not from the checkout.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
# A size only the moved tree's placeholder table gives: seen in the trace, it
# shows the run read the moved assets rather than the checkout's.
printf 'Splash.png\t1023\t767\n' | cat - "$work/moved/share/plumtuft/assets/placeholders.tsv" >"$work/table"
mv "$work/table" "$work/moved/share/plumtuft/assets/placeholders.tsv"
test -x "$work/moved/bin/plumtuft"
test -f "$work/moved/lib/libplumtuft.so" || { echo "no game library in lib/"; exit 1; }
test -f "$work/moved/share/plumtuft/assets/Cat.json"
test -f "$work/moved/share/plumtuft/assets/fonts/DejaVuSans.ttf"
cd "$work"
"$work/moved/bin/plumtuft" --headless --seconds 9 --data-dir "$work/data" --seed 1 --today 2024-05-03 \
  --script "$source/host/scripts/road.txt" --trace "$work/trace.tsv" >"$work/out.txt" 2>&1 || {
  echo "the moved installation failed:"; cat "$work/out.txt"; exit 1; }
fail() { echo "$1"; cat "$work/trace.tsv"; exit 1; }
grep -q 'Missing image "Splash.png": placeholder 1023x767' "$work/trace.tsv" || fail "the moved assets were not read"
grep -q $'\tscene\tMainScreen' "$work/trace.tsv" || fail "no title screen in the trace"
grep -q $'\tscene\tLevelScreen' "$work/trace.tsv" || fail "no level screen in the trace"
if grep -q -e "Missing font \"fonts/DejaVuSans.ttf\"" -e "Unreadable font" -e "no bundled assets" -e "Skeleton .* does not load" \
     "$work/trace.tsv" "$work/out.txt"; then
  fail "the moved tree lost its bundled assets"
fi
if grep -q "$build" "$work/trace.tsv"; then
  fail "the moved tree still reads from the build tree"
fi
echo "moved installation ran the road"
