#!/usr/bin/env bash
# Fails on an include of src/ that goes against the layers of cmake/layers.txt: a folder may
# include its own headers and those of the folders listed after it, nothing else of src/.
#   scripts/check_layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
declare -A allowed
while IFS= read -r line; do
  line=${line%%#*}
  [[ $line =~ ^[[:space:]]*$ ]] && continue
  folder=${line%%:*}
  allowed[$folder]=" ${line#*:} "
done < "$root/cmake/layers.txt"

status=0
for dir in "$root"/src/*/; do
  folder=$(basename "$dir")
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "src/$folder: a folder that cmake/layers.txt does not list"
    status=1
    continue
  fi
  while IFS=: read -r file lineno text; do
    used=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<< "$text")
    [[ $used == "$folder" ]] && continue
    [[ -d $root/src/$used ]] || continue  # a header of the build or the system
    if [[ ${allowed[$folder]} != *" $used "* ]]; then
      echo "${file#"$root"/}:$lineno: $folder may not include $used: $text"
      status=1
    fi
  done < <(grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir"*.h "$dir"*.cpp 2>/dev/null || true)
done
exit $status
