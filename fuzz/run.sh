#!/usr/bin/env bash
# Runs each fuzz target for a set time and sorts out what it found (make fuzz).
#
#   fuzz/run.sh BUILD SECONDS TIMEOUT HANG_SECONDS TARGET...
#
# Each target runs on its seeds (fuzz/corpus/TARGET/) and the inputs kept by earlier runs
# (BUILD/corpus/TARGET/), with leak detection and a limit of TIMEOUT seconds per input. A
# crash, a sanitizer report, a leak or an input that needs too much memory stops the target
# and is a finding. An input that runs past TIMEOUT is set aside and fuzzing goes on: a
# simulation can legitimately crawl for a while. Afterwards each such input is run again for up
# to HANG_SECONDS: one that ends is only slow and is listed, one that does not is a hang and a
# finding. Inputs and logs of each run are left in BUILD/findings/TARGET/DATE-TIME/.
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
timeout=$3
hang_seconds=$4
shift 4
source_dir=$(cd "$(dirname "$0")/.." && pwd)

stamp=$(date +%Y%m%d-%H%M%S)
failed=()
for target in "$@"; do
  out=$build/findings/$target/$stamp
  corpus=$build/corpus/$target
  # The targets' scratch folders: a run the fuzzer ends at its time limit leaves its own behind.
  export TMPDIR=$out/tmp
  mkdir -p "$out" "$corpus" "$TMPDIR"
  dict=$source_dir/fuzz/${target%_fuzz}.dict
  args=(-fork=1 -ignore_timeouts=1 -ignore_ooms=0 -ignore_crashes=0
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=4096 -detect_leaks=1
    -artifact_prefix="$out/")
  [ -f "$dict" ] && args+=(-dict="$dict")
  echo "Fuzzing $target for $seconds s (log in $out/log)"
  ASAN_OPTIONS=detect_leaks=1 "$build/$target" "${args[@]}" "$corpus" \
    "$source_dir/fuzz/corpus/$target" >"$out/log" 2>&1
  grep -E "^#[0-9]+: cov:" "$out/log" | tail -n 1
  if ! grep -q "^INFO: exiting: " "$out/log"; then
    echo "  $target did not run to its end; see $out/log"
    failed+=("$target")
  fi
  for input in "$out"/crash-* "$out"/leak-* "$out"/oom-*; do
    [ -e "$input" ] || continue
    echo "  FOUND: $input"
    grep -E "^(==[0-9]+==ERROR|SUMMARY: |.*: runtime error: |terminate called)" "$out/log" |
      head -n 4 | sed 's/^/    /'
    failed+=("$target")
  done
  for input in "$out"/timeout-*; do
    [ -e "$input" ] || continue
    start=$SECONDS
    if timeout "$hang_seconds" "$build/$target" -timeout=0 -rss_limit_mb=4096 "$input" \
      >"$input.log" 2>&1; then
      echo "  slow, ends after $((SECONDS - start)) s: $input"
    else
      echo "  HANG (or a failure when run again; see $input.log): $input"
      failed+=("$target")
    fi
  done
  rm -rf "$TMPDIR"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (see $build/findings/)"
  exit 1
fi
echo "No findings."
