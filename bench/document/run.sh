#!/bin/sh
# Side by side: quillet-cli resave against gifsicle on the three largest corpus animations
# (time with hyperfine, output sizes), then the peak memory of opening the largest file
# against its decoded pixel bytes. Usage: QUILLET_CORPUS=DIR bench/document/run.sh [BUILD_DIR]
# (default build).
set -e
cd "$(dirname "$0")/../.."
build="${1:-build}"
cli="$build/bin/quillet-cli"
corpus="${QUILLET_CORPUS:?set QUILLET_CORPUS to the corpus folder (real/ and malformed/)}"
out="${BENCH_OUT_DIR:-/tmp}/quillet-bench-$$"
mkdir -p "$out"
trap 'rm -rf "$out"' EXIT
# The settings store of the run: empty, so the defaults apply.
export XDG_CONFIG_HOME="$out/config"

for name in imagegif-sample_big.gif wuffs-gifplayer-muybridge.gif pillow-iss634.gif; do
  in="$corpus/real/$name"
  echo "== $name ($(stat -c %s "$in") bytes)"
  hyperfine -N --warmup 2 --min-runs 10 \
    "$cli resave $in -o $out/q.gif" \
    "gifsicle $in -o $out/g.gif" 2>&1 | grep -E 'Time|±|faster|resave|gifsicle' || true
  q=$(stat -c %s "$out/q.gif"); g=$(stat -c %s "$out/g.gif")
  echo "output bytes: quillet-cli $q, gifsicle $g, ratio $(echo "scale=3; $q / $g" | bc)"
done

largest="$corpus/real/imagegif-sample_big.gif"
pixels=$(gifsicle --info "$largest" | awk '/\+ image/ { split($4, d, "x"); s += d[1] * d[2] } END { print s }')
base=$(/usr/bin/time -f %M "$cli" --version 2>&1 >/dev/null | tail -1)
peak=$(/usr/bin/time -f %M "$cli" info "$largest" 2>&1 >/dev/null | tail -1)
echo "== peak memory opening $(basename "$largest")"
echo "decoded pixel bytes: $pixels ($((pixels / 1024)) KiB)"
echo "peak RSS: $peak KiB (process baseline $base KiB, above baseline $((peak - base)) KiB)"
echo "above baseline / pixel bytes: $(echo "scale=3; ($peak - $base) * 1024 / $pixels" | bc)"
