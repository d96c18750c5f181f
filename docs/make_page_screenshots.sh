#!/usr/bin/env bash
# Makes the README's screenshots of the preview's HTML page: the British
# Isles from the coast fixtures (Great Britain, Ireland, Skye, Shetland) at
# the whole region, and a stretch of the coast of Skye up close with the
# area under the pointer named. Everything is written into build/page/
# first, then the two pictures are copied into docs/.
# Usage: docs/make_page_screenshots.sh   (after building into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build/page
rm -rf "$out"
mkdir -p "$out"

cat tests/fixtures/coasts/{great_britain,ireland,skye,shetland}.sca > "$out/british_isles.sca"
(cd "$out" && ../kavelor -q -o OUTPUT.ASM british_isles.sca)
build/kavelor-preview --html "$out/OUTPUT.ASM" "$out/british_isles.sca" -o "$out/british_isles.html"

browser=${KAVELOR_CHROMIUM:-chromium}
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars
       --user-data-dir="$out/profile")
# The browser's sandbox refuses to run as root.
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
shoot() {  # picture, window size, fragment
  "$browser" "${flags[@]}" --window-size="$2" --screenshot="$out/$1" \
    "file://$out/british_isles.html#$3" 2>/dev/null
}
shoot page-british-isles.png 1000,1000 ""
shoot page-skye-area.png 1000,700 "lon=-6.1905&lat=57.4125&zoom=14.3&probe=-6.1917,57.4128"

cp "$out/page-british-isles.png" "$out/page-skye-area.png" docs/
echo "docs/page-british-isles.png and docs/page-skye-area.png written"
