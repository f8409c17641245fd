#!/usr/bin/env bash
# Fails on an include of src/ that goes against the layers of docs/architecture.md. Its table
# has a line "src/NAME/  what it owns | a, b" per folder ("-" for none): a folder may include
# its own headers and those of the folders after its bar, which must be listed above it, so the
# layers have no cycle. A folder of src/ that the table does not list fails too.
#   scripts/check_layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
table="$root/docs/architecture.md"
status=0
declare -A allowed
while IFS= read -r line; do
  [[ $line =~ ^src/([a-z_]+)/[[:space:]].*\|(.*)$ ]] || continue
  folder=${BASH_REMATCH[1]}
  uses=" $(tr ',' ' ' <<< "${BASH_REMATCH[2]}" | tr -s ' ') "
  uses=${uses// - / }
  for used in $uses; do
    if [[ -z ${allowed[$used]+set} ]]; then
      echo "docs/architecture.md: src/$folder/ uses $used/, which is not listed above it"
      status=1
    fi
  done
  allowed[$folder]=$uses
done < "$table"
if [[ ${#allowed[@]} -eq 0 ]]; then
  echo "docs/architecture.md: no table of layers"
  exit 1
fi

for dir in "$root"/src/*/; do
  folder=$(basename "$dir")
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "src/$folder/: a folder that docs/architecture.md does not list"
    status=1
    continue
  fi
  while IFS=: read -r file lineno text; do
    [[ $text =~ \"([^/\"]+)/ ]] || continue
    used=${BASH_REMATCH[1]}
    [[ $used == "$folder" ]] && continue
    [[ -d $root/src/$used ]] || continue  # a header the build makes, or the system's
    if [[ ${allowed[$folder]} != *" $used "* ]]; then
      echo "${file#"$root"/}:$lineno: src/$folder/ may not use $used/: $text"
      status=1
    fi
  done < <(grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir"* 2>/dev/null || true)
done
exit $status
