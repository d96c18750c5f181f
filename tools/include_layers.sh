#!/usr/bin/env bash
# Lists the include edges between the folders of src/ and fails when a
# folder includes one that is not below it, or when the edges form a
# circle. Usage: tools/include_layers.sh [SRC_DIR]
#
# The folders from top to bottom; a folder may include the folders listed
# after it in its line, and nothing else:
#   main > driver, platform
#   preview (the viewer), import (GeoJSON to SCASM) > driver > outline > statements > clip > lwm > platform
#   driver > assembly > lwm
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

declare -A may=(
  [main]="driver platform"
  [preview]="driver outline statements clip assembly lwm platform"
  [import]="driver outline statements clip assembly lwm platform"
  [driver]="outline statements clip assembly lwm platform"
  [outline]="statements clip lwm platform"
  [statements]="clip lwm platform"
  [clip]="lwm platform"
  [assembly]="lwm platform"
  [lwm]="platform"
  [platform]=""
)

# "from to" for every #include "folder/..." in a file of another folder;
# the files directly in src/ count as the folder main.
edges=$(cd "$src" && grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' \
          --include='*.h' --include='*.cpp' . |
        sed -E 's|^\./([^:]*):[^"]*"([a-z_]+)/.*$|\1 \2|' |
        awk '{ n = split($1, p, "/"); from = (n == 1) ? "main" : p[1];
               if (from != $2) print from, $2 }' | sort | uniq -c)

status=0
echo "include edges between folders (number of includes):"
while read -r count from to; do
  [ -z "$from" ] && continue
  mark=""
  if [ -z "${may[$from]+set}" ] || [[ " ${may[$from]} " != *" $to "* ]]; then
    mark="   <- not allowed: $from may include only: ${may[$from]:-nothing}"
    status=1
  fi
  printf '  %-10s -> %-10s %4d%s\n' "$from" "$to" "$count" "$mark"
done <<< "$edges"

# tsort names a loop in the edges if there is one.
if ! order=$(awk '{ print $2, $3 }' <<< "$edges" | tsort 2>&1) || grep -q loop <<< "$order"; then
  echo "the include edges form a circle:"
  echo "$order"
  status=1
else
  echo "no circle; folders from top to bottom: $(tr '\n' ' ' <<< "$order")"
fi
exit $status
