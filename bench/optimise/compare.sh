#!/bin/sh
# Side-by-side comparison of quillet-cli optimize with gifsicle and ImageMagick over the
# animated files of the corpus, in one run:
#   1. lossless: quillet (--no-global-palette) vs gifsicle -O3 vs convert -layers Optimize
#   2. 64 colours: quillet (default preset) vs gifsicle -O3 --colors 64, with mean PSNR
#   3. the engine's peak memory on the largest animated file.
# quillet runs without its own PSNR report (--no-psnr) and without the editor's personal
# comment, so both tools only optimise; PSNR is measured for both by gif_psnr afterwards.
# Usage: bench/optimise/compare.sh [BUILD_DIR]   (needs QUILLET_CORPUS or ./corpus)
set -eu
BUILD=${1:-build}
CLI=$BUILD/bin/quillet-cli
PSNR=$BUILD/bin/gif_psnr
CORPUS=${QUILLET_CORPUS:-corpus}
for tool in "$CLI" "$PSNR"; do
  [ -x "$tool" ] || { echo "compare.sh: $tool not built" >&2; exit 1; }
done
command -v gifsicle >/dev/null || { echo "compare.sh: gifsicle missing" >&2; exit 1; }
command -v convert >/dev/null || { echo "compare.sh: convert (ImageMagick) missing" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Animated files: the rows of the real/ table whose frame count is 2 or more.
awk -F'|' '/^## real/{on=1} /^## malformed/{on=0}
  on && $2 ~ /\.gif/ { gsub(/ /,"",$2); n=$5; gsub(/[ ,]/,"",n); if (n+0 >= 2) print $2 }' \
  "$CORPUS/MANIFEST.md" >"$WORK/files"
COUNT=$(wc -l <"$WORK/files")

now() { date +%s.%N; }
total_size() { find "$1" -name '*.gif' -exec stat -c %s {} + | awk '{s+=$1} END {print s+0}'; }

# run NAME COMMAND...: COMMAND gets IN and OUT appended, over every file; prints seconds.
run() {
  name=$1; shift
  mkdir -p "$WORK/$name"
  start=$(now)
  while read -r f; do
    "$@" "$CORPUS/real/$f" "$WORK/$name/$f" >/dev/null 2>&1 || echo "$name failed on $f" >&2
  done <"$WORK/files"
  end=$(now)
  echo "$end - $start" | bc
}

quillet_lossless() { "$CLI" optimize "$1" -o "$2" --no-global-palette --allow-larger --no-personal-comment --no-psnr; }
quillet_64() { "$CLI" optimize "$1" -o "$2" --allow-larger --no-personal-comment --no-psnr; }
gifsicle_o3() { gifsicle -O3 "$1" -o "$2"; }
gifsicle_64() { gifsicle -O3 --colors 64 "$1" -o "$2"; }
magick_opt() { convert "$1" -layers Optimize "$2"; }

mean_psnr() {
  while read -r f; do
    [ -f "$WORK/$1/$f" ] && "$PSNR" "$CORPUS/real/$f" "$WORK/$1/$f" || true
  done <"$WORK/files" | awk '{s+=$1; n++} END {if (n) printf "%.2f (%d files)", s/n, n; else print "-"}'
}

# Mean PSNR of both 64-colour runs over the files that at least one of them changed
# (an unchanged file counts 99 dB and would pull both means toward it).
changed_psnr() {
  while read -r f; do
    a=$("$PSNR" "$CORPUS/real/$f" "$WORK/q_64/$f" 2>/dev/null || echo -)
    b=$("$PSNR" "$CORPUS/real/$f" "$WORK/g_64/$f" 2>/dev/null || echo -)
    echo "$a $b"
  done <"$WORK/files" | awk '$1 != "-" && $2 != "-" && ($1 < 99 || $2 < 99) {q+=$1; g+=$2; n++}
    END {if (n) printf "%d files changed: quillet %.2f dB, gifsicle %.2f dB", n, q/n, g/n}'
}

INPUT=$(while read -r f; do stat -c %s "$CORPUS/real/$f"; done <"$WORK/files" | awk '{s+=$1} END {print s}')
T_QL=$(run q_lossless quillet_lossless)
T_GS=$(run g_o3 gifsicle_o3)
T_IM=$(run im_opt magick_opt)
T_Q64=$(run q_64 quillet_64)
T_G64=$(run g_64 gifsicle_64)

printf '\n%d animated files, %s input bytes\n\n' "$COUNT" "$INPUT"
printf '%-34s %12s %10s %22s\n' "lossless" "total bytes" "time s" ""
printf '%-34s %12s %10.2f\n' "quillet --no-global-palette" "$(total_size "$WORK/q_lossless")" "$T_QL"
printf '%-34s %12s %10.2f\n' "gifsicle -O3" "$(total_size "$WORK/g_o3")" "$T_GS"
printf '%-34s %12s %10.2f\n' "convert -layers Optimize" "$(total_size "$WORK/im_opt")" "$T_IM"
printf '\n%-34s %12s %10s %22s\n' "64 colours" "total bytes" "time s" "mean PSNR dB (99=same)"
printf '%-34s %12s %10.2f %22s\n' "quillet (default preset)" "$(total_size "$WORK/q_64")" "$T_Q64" "$(mean_psnr q_64)"
printf '%-34s %12s %10.2f %22s\n' "gifsicle -O3 --colors 64" "$(total_size "$WORK/g_64")" "$T_G64" "$(mean_psnr g_64)"

printf '%s\n' "$(changed_psnr)"

LARGEST=$(while read -r f; do echo "$(stat -c %s "$CORPUS/real/$f") $f"; done <"$WORK/files" | sort -n | tail -1 | cut -d' ' -f2)
for preset in "--no-global-palette" ""; do
  KB=$(/usr/bin/time -f %M "$CLI" optimize "$CORPUS/real/$LARGEST" -o "$WORK/largest.gif" $preset --allow-larger --no-personal-comment 2>&1 >/dev/null | tail -1)
  printf '\npeak memory on %s (%s): %s KiB' "$LARGEST" "${preset:-default preset}" "$KB"
done
printf '\n'
