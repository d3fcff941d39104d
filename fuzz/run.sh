#!/bin/sh
# Runs every fuzz target built by build.sh for SECONDS each, all at once (one core each, at
# the lowest priority so that builds beside it keep their speed), seeded from the corpus
# (QUILLET_CORPUS), the generated seeds and the kept findings:
#   [RUNS=N] fuzz/run.sh SECONDS [TARGET...]
# RUNS stops a target after N executions even when SECONDS have not passed.
# Findings are minimised and kept in tests/fuzz/<target>/, which the test suite replays.
# Prints executions and coverage per target; logs are in fuzz/out/logs/.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$here/out"
bin="$out/build/fuzz"
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
targets=${*:-"decode_gif gifcodec_read optimize_lossless palette_file settings_store package_reader player_package lzw_roundtrip"}
limits="-max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=20"
runs=""
[ -n "$RUNS" ] && runs="-runs=$RUNS"

# The player's target is built beside the others, not by CMake (see build.sh).
binary() {
  case $1 in
    player_package) echo "$out/fuzz_$1" ;;
    *) echo "$bin/fuzz_$1" ;;
  esac
}

seed_kind() {
  case $1 in
    palette_file) echo palette ;;
    settings_store) echo settings ;;
    package_reader) echo package ;;
    player_package) echo player ;;
    *) echo gif ;;
  esac
}

for t in $targets; do
  [ -x "$(binary "$t")" ] || { echo "fuzz_$t is not built: run fuzz/build.sh" >&2; exit 1; }
  corpus="$out/corpus/$t"
  mkdir -p "$corpus" "$out/artifacts/$t" "$out/logs" "$out/seeds/$t"
  case $(seed_kind "$t") in
    player) python3 "$here/make_player_seeds.py" "$out/seeds/$t" ;;
    *) python3 "$here/make_seeds.py" "$out/seeds/$t" "$(seed_kind "$t")" ;;
  esac
  seeds="$out/seeds/$t"
  [ -d "$root/tests/fuzz/$t" ] && seeds="$seeds $root/tests/fuzz/$t"
  if [ "$(seed_kind "$t")" = gif ] && [ -n "$QUILLET_CORPUS" ]; then
    seeds="$seeds $QUILLET_CORPUS/real $QUILLET_CORPUS/malformed"
  fi
  dict=""
  [ "$(seed_kind "$t")" = gif ] && dict="-dict=$here/gif.dict"
  # shellcheck disable=SC2086
  nice -n 19 "$(binary "$t")" $limits $dict $runs -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t/" "$corpus" $seeds > "$out/logs/$t.log" 2>&1 &
done
wait || true

for t in $targets; do
  log="$out/logs/$t.log"
  done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
  found=0
  for a in "$out/artifacts/$t"/*; do
    [ -f "$a" ] || continue
    found=$((found + 1))
    kept="$root/tests/fuzz/$t/$(sha1sum "$a" | cut -c1-16)"
    mkdir -p "$root/tests/fuzz/$t"
    # Minimised while it still fails; the original when it cannot be made smaller.
    "$(binary "$t")" $limits -minimize_crash=1 -max_total_time=60 -exact_artifact_path="$kept" "$a" \
      > "$out/logs/$t.minimise.log" 2>&1 || true
    [ -f "$kept" ] || cp "$a" "$kept"
  done
  echo "$t: ${done_runs:-?} executions, ${cov:-no coverage line}, $found findings"
done
