#!/bin/sh
# Dithered 64-colour results with and without keeping the dither of what does not change
# (--slack 0 turns it off), beside gifsicle --dither, over the same files as compare.sh:
# total bytes and mean PSNR of the files that lose colours.
# Usage: bench/optimize/dither.sh [BUILD_DIR [DEVSET_DIR]]   (QUILLET_CORPUS or ./corpus)
set -eu
BUILD=${1:-build}
DEVSET=${2:-/tmp/devset}
CORPUS=${QUILLET_CORPUS:-corpus}
. "$(dirname "$0")/inputs.sh"

i=0
while read -r f; do
  i=$((i + 1))
  "$CLI" optimize "$f" -o "$WORK/kept$i.gif" --dither --allow-larger --no-psnr >/dev/null 2>&1 || true
  "$CLI" optimize "$f" -o "$WORK/fresh$i.gif" --dither --slack 0 --allow-larger --no-psnr >/dev/null 2>&1 || true
  gifsicle -O3 --colors 64 --dither "$f" -o "$WORK/gs$i.gif" 2>/dev/null || true
  row="$(basename "$f")"
  for v in kept fresh gs; do
    s=$(stat -c %s "$WORK/$v$i.gif" 2>/dev/null || echo 0)
    p=$("$PSNR" "$f" "$WORK/$v$i.gif" 2>/dev/null || echo -)
    row="$row $s $p"
  done
  echo "$row"
done <"$WORK/files" >"$WORK/rows"

# name kept-bytes kept-dB fresh-bytes fresh-dB gifsicle-bytes gifsicle-dB; PSNR is averaged
# over the files that lose colours in at least one result and have a figure in all three.
awk '{ kb += $2; fb += $4; gb += $6
       if ($3 != "-" && $5 != "-" && $7 != "-" && ($3 < 99 || $5 < 99 || $7 < 99)) { kp += $3; fp += $5; gp += $7; n++ } }
  END { printf "dither kept    %12d bytes, mean PSNR %.2f dB\n", kb, n ? kp / n : 0
        printf "dither fresh   %12d bytes, mean PSNR %.2f dB\n", fb, n ? fp / n : 0
        printf "gifsicle       %12d bytes, mean PSNR %.2f dB   (%d files in the mean)\n", gb, n ? gp / n : 0, n }' "$WORK/rows"
