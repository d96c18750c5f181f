#!/usr/bin/env bash
# Makes the pictures that README.md shows, docs/preview-lake.png and
# docs/preview-skye.png: the bundled sample lake and the Isle of Skye from
# the coast fixtures, each converted with kavelor and drawn with its source
# outline by kavelor-preview, made into a PNG with rsvg-convert (Debian
# package librsvg2-bin). The work is done in BUILD/doc-pictures.
# Usage: tools/make_doc_pictures.sh [BUILD]   (BUILD: default build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$build/doc-pictures"
for tool in "$build/kavelor" "$build/kavelor-preview"; do
  [ -x "$tool" ] || { echo "$tool is not built" >&2; exit 1; }
done
command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found (librsvg2-bin)" >&2; exit 1; }

# picture NAME SOURCE [PREVIEW OPTIONS...]: converts SOURCE in a folder of
# its own and draws docs/preview-NAME.png.
picture() {
  local name="$1" source="$2"
  shift 2
  rm -rf "$work/$name" && mkdir -p "$work/$name"
  (cd "$work/$name" && "$build/kavelor" -q "$source")
  "$build/kavelor-preview" "$work/$name/OUTPUT.ASM" "$source" -o "$work/$name/$name.svg" "$@" >/dev/null
  rsvg-convert "$work/$name/$name.svg" -o "$root/docs/preview-$name.png"
  echo "docs/preview-$name.png"
}

picture lake "$root/examples/lake.sca"
picture skye "$root/tests/fixtures/coasts/skye.sca" -s 900
