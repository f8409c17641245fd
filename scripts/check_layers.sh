#!/usr/bin/env bash
# Fails on an include of src/ that goes against the layers of docs/architecture.md. Its table
# has a line "src/NAME/  what it owns | a, b" per folder ("-" for none): a folder may include
# its own headers and those of the folders after its bar, which must be listed above it, so the
# layers have no cycle. A folder of src/ that the table does not list fails too. Every file of a
# folder counts, in its subfolders as well; an include names its header as FOLDER/FILE (or FILE
# for one of its own folder), in quotes or angle brackets, never by a path with "..", "." or a
# leading "/", which would reach past the folders the build lets it see.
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

# The header an include names, in quotes or angle brackets alike: both find a folder of src/
# through the include path.
named='^[[:space:]]*#[[:space:]]*[a-z_]+[[:space:]]*("([^"]*)"|<([^>]*)>)'
for dir in "$root"/src/*/; do
  folder=$(basename "$dir")
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "src/$folder/: a folder that docs/architecture.md does not list"
    status=1
    continue
  fi
  while IFS=: read -r file lineno text; do
    where="${file#"$root"/}:$lineno"
    if [[ ! $text =~ $named ]]; then
      echo "$where: an include whose header cannot be read off its line: $text"
      status=1
      continue
    fi
    path=${BASH_REMATCH[2]}${BASH_REMATCH[3]}
    # A path from the root, or through "." or "..", reaches past the folders the build lets the
    # file see (from the including file's own folder, which is the real one in src/).
    if [[ $path == /* || /$path/ == */../* || /$path/ == */./* ]]; then
      echo "$where: an include by a path of its own; name the header as FOLDER/FILE: $text"
      status=1
      continue
    fi
    [[ $path == */* ]] || continue  # a header of the file's own folder, or the system's
    used=${path%%/*}
    [[ $used == "$folder" ]] && continue
    [[ -d $root/src/$used ]] || continue  # a header the build makes, or the system's
    if [[ ${allowed[$folder]} != *" $used "* ]]; then
      echo "$where: src/$folder/ may not use $used/: $text"
      status=1
    fi
  done < <(grep -rHn -E '^[[:space:]]*#[[:space:]]*(include|include_next|import)([^a-z_]|$)' \
             "$dir" || true)
done
exit $status
