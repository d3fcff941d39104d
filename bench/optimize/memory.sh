#!/bin/sh
# Peak memory (resident, /usr/bin/time) and time of quillet-cli optimize beside gifsicle -O3,
# lossless and at 64 colours, in one run, on two files: 100 frames of 1600 × 1600 made here
# (ffmpeg's testsrc2: moving gradients, a clock, moving blocks) and the largest animated file
# of the corpus. quillet's figures include its PSNR report, as a plain run prints it.
# Usage: bench/optimize/memory.sh [BUILD_DIR]   (QUILLET_CORPUS or ./corpus)
set -eu
BUILD=${1:-build}
CORPUS=${QUILLET_CORPUS:-corpus}
CLI=$BUILD/bin/quillet-cli
[ -x "$CLI" ] || { echo "memory.sh: $CLI not built" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "memory.sh: /usr/bin/time missing (apt-get install time)" >&2; exit 1; }
for tool in gifsicle ffmpeg; do
  command -v $tool >/dev/null || { echo "memory.sh: $tool missing" >&2; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
BIG=$WORK/frames_1600x1600x100.gif
ffmpeg -v error -y -f lavfi -i "testsrc2=s=1600x1600:rate=10,trim=duration=10" \
  -filter_complex "[0:v]split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=none:diff_mode=rectangle" "$BIG"
LARGEST=$(for f in "$CORPUS"/real/*.gif; do
  [ "$(gifsicle --info "$f" 2>/dev/null | head -1 | awk '{print $3}')" -ge 2 ] 2>/dev/null && echo "$(stat -c %s "$f") $f"
done | sort -n | tail -1 | cut -d' ' -f2)
[ -n "$LARGEST" ] || echo "memory.sh: no animated file in $CORPUS/real (set QUILLET_CORPUS): the made file only" >&2

# peak COMMAND...: "KiB seconds" of one run.
peak() { /usr/bin/time -f '%M %e' -o "$WORK/time" "$@" >/dev/null 2>&1 || echo "failed: $*" >&2; cat "$WORK/time"; }

printf '%-32s %-9s | %12s %8s | %12s %8s | %6s %6s\n' file mode "quillet KiB" "s" "gifsicle KiB" "s" "memory" "time"
for f in "$BIG" ${LARGEST:+"$LARGEST"}; do
  for mode in lossless 64; do
    if [ $mode = lossless ]; then
      q=$(peak "$CLI" optimize "$f" -o "$WORK/q.gif" --no-global-palette --allow-larger)
      g=$(peak gifsicle -O3 "$f" -o "$WORK/g.gif")
    else
      q=$(peak "$CLI" optimize "$f" -o "$WORK/q.gif" --colors 64 --allow-larger)
      g=$(peak gifsicle -O3 --colors 64 "$f" -o "$WORK/g.gif")
    fi
    echo "$(basename "$f") $mode $q $g" | awk '{printf "%-32s %-9s | %12d %8.2f | %12d %8.2f | %5.2fx %5.2fx\n", $1, $2, $3, $4, $5, $6, $3/$5, $4/$6}'
  done
done
