#!/bin/sh
# Side-by-side comparison of quillet-cli optimize with gifsicle over the corpus's animated
# files and the development set (make_devset.sh), in one run:
#   1. lossless: quillet --no-global-palette vs gifsicle -O3
#   2. 64 colours: quillet (default preset) vs gifsicle -O3 --colors 64, with mean PSNR
#   3. lossy: quillet --no-global-palette --lossy vs gifsicle -O3 --lossy=80, with mean PSNR
#      (QUILLET_LOSSY_OPTS replaces quillet's options there, e.g. "--lossy" for 64 colours)
# per file and in total; times are the best of 3 runs over the whole set (wall clock: on a
# busy machine they are noisy). Also the engine's peak memory on the largest file.
# quillet runs without its own PSNR report (--no-psnr); PSNR is measured for both by gif_psnr.
# Usage: bench/optimize/compare.sh [BUILD_DIR [DEVSET_DIR [REALWORLD_DIR]]]   (QUILLET_CORPUS or ./corpus)
# Sets: corpus, devset (synthetic) and realworld (the third folder's files), each with the
# total and the geometric mean of the per-file ratios.
# Extra quillet options (e.g. --effort 3) can be given in QUILLET_OPTS. quillet-cli makes a
# frame's candidate streams on one thread per processor by default (gifsicle uses one):
# QUILLET_OPTS="--jobs 1" times it on one thread (the bytes are the same).
set -eu
BUILD=${1:-build}
DEVSET=${2:-/tmp/devset}
REALWORLD=${3:-}
CORPUS=${QUILLET_CORPUS:-corpus}
QOPTS=${QUILLET_OPTS:-}
LOPTS=${QUILLET_LOSSY_OPTS:---no-global-palette --lossy}
. "$(dirname "$0")/inputs.sh"
COUNT=$(wc -l <"$WORK/files")

now() { date +%s.%N; }
key() {
  case $1 in
    "$DEVSET"/*) echo "devset_$(basename "$1")" ;;
    "${REALWORLD:-/nonexistent}"/*) echo "realworld_$(basename "$1")" ;;
    *) echo "corpus_$(basename "$1")" ;;
  esac
}

# run NAME COMMAND...: COMMAND gets IN and OUT appended, over every file, 3 times; prints
# the best total seconds.
run() {
  name=$1; shift
  mkdir -p "$WORK/$name"
  best=
  for pass in 1 2 3; do
    start=$(now)
    while read -r f; do
      "$@" "$f" "$WORK/$name/$(key "$f")" >/dev/null 2>&1 || echo "$name failed on $f" >&2
    done <"$WORK/files"
    t=$(echo "$(now) - $start" | bc)
    best=$(echo "$t $best" | awk '{print ($2 == "" || $1 < $2) ? $1 : $2}')
  done
  echo "$best"
}

quillet_lossless() { "$CLI" optimize "$1" -o "$2" --no-global-palette --allow-larger --no-psnr $QOPTS; }
quillet_64() { "$CLI" optimize "$1" -o "$2" --allow-larger --no-psnr $QOPTS; }
gifsicle_o3() { gifsicle -O3 "$1" -o "$2" 2>/dev/null; }
gifsicle_64() { gifsicle -O3 --colors 64 "$1" -o "$2" 2>/dev/null; }
quillet_lossy() { "$CLI" optimize "$1" -o "$2" $LOPTS --allow-larger --no-psnr $QOPTS; }
gifsicle_lossy() { gifsicle -O3 --lossy=80 "$1" -o "$2" 2>/dev/null; }

T_QL=$(run q_lossless quillet_lossless)
T_GS=$(run g_o3 gifsicle_o3)
T_Q64=$(run q_64 quillet_64)
T_G64=$(run g_64 gifsicle_64)
T_QY=$(run q_lossy quillet_lossy)
T_GY=$(run g_lossy gifsicle_lossy)

size() { [ -f "$1" ] && stat -c %s "$1" || echo 0; }
psnr() { "$PSNR" "$1" "$2" 2>/dev/null || echo -; }

printf '%-40s %10s | %10s %10s %6s | %10s %10s %6s %7s %7s | %10s %10s %6s %7s %7s\n' file input quillet gifsicle ratio \
  q64 g64 ratio "q dB" "g dB" "q lossy" "g lossy" ratio "q dB" "g dB"
while read -r f; do
  k=$(key "$f")
  in=$(size "$f"); ql=$(size "$WORK/q_lossless/$k"); gl=$(size "$WORK/g_o3/$k")
  q6=$(size "$WORK/q_64/$k"); g6=$(size "$WORK/g_64/$k")
  qy=$(size "$WORK/q_lossy/$k"); gy=$(size "$WORK/g_lossy/$k")
  printf '%-40s %10d | %10d %10d %6.3f | %10d %10d %6.3f %7s %7s | %10d %10d %6.3f %7s %7s\n' "$k" "$in" "$ql" "$gl" \
    "$(echo "$ql $gl" | awk '{print $2 ? $1/$2 : 0}')" "$q6" "$g6" "$(echo "$q6 $g6" | awk '{print $2 ? $1/$2 : 0}')" \
    "$(psnr "$f" "$WORK/q_64/$k")" "$(psnr "$f" "$WORK/g_64/$k")" \
    "$qy" "$gy" "$(echo "$qy $gy" | awk '{print $2 ? $1/$2 : 0}')" "$(psnr "$f" "$WORK/q_lossy/$k")" "$(psnr "$f" "$WORK/g_lossy/$k")"
done <"$WORK/files" | tee "$WORK/table"

# Totals by set: corpus files, development files, all.
awk -v tql="$T_QL" -v tgs="$T_GS" -v tq6="$T_Q64" -v tg6="$T_G64" '
  { set = $1; sub(/_.*/, "", set);
    in_[set]+=$2; ql[set]+=$4; gl[set]+=$5; q6[set]+=$8; g6[set]+=$9;
    if ($4 > 0 && $5 > 0) { lq[set]+=log($4/$5); nq[set]++ }
    if ($8 > 0 && $9 > 0) { l6[set]+=log($8/$9); n6[set]++ }
    if ($11 != "-" && $12 != "-" && ($11 < 99 || $12 < 99)) { qp[set]+=$11; gp[set]+=$12; np[set]++ } }
  END {
    printf "\n%-9s %12s | %12s %12s %6s %6s | %12s %12s %6s %6s | mean PSNR (changed files) q / g\n", "set", "input", "lossless q", "gifsicle", "ratio", "geo", "64 q", "64 g", "ratio", "geo"
    split("corpus devset realworld", order, " ");
    for (i = 1; i <= 3; i++) { s = order[i]; if (!(s in in_)) continue;
      printf "%-9s %12d | %12d %12d %6.4f %6.4f | %12d %12d %6.4f %6.4f | %.2f / %.2f dB (%d files)\n", s, in_[s], ql[s], gl[s], ql[s]/gl[s], exp(lq[s]/nq[s]), q6[s], g6[s], q6[s]/g6[s], exp(l6[s]/n6[s]), np[s] ? qp[s]/np[s] : 0, np[s] ? gp[s]/np[s] : 0, np[s];
      TI+=in_[s]; TQ+=ql[s]; TG+=gl[s]; T6+=q6[s]; TG6+=g6[s]; TQP+=qp[s]; TGP+=gp[s]; TN+=np[s]; LQ+=lq[s]; NQ+=nq[s]; L6+=l6[s]; N6+=n6[s] }
    printf "%-9s %12d | %12d %12d %6.4f %6.4f | %12d %12d %6.4f %6.4f | %.2f / %.2f dB (%d files)\n", "all", TI, TQ, TG, TQ/TG, exp(LQ/NQ), T6, TG6, T6/TG6, exp(L6/N6), TN ? TQP/TN : 0, TN ? TGP/TN : 0, TN;
    printf "\ntime, best of 3 (s): lossless quillet %.2f, gifsicle -O3 %.2f (%.2fx); 64 colours quillet %.2f, gifsicle %.2f (%.2fx)\n", tql, tgs, tql/tgs, tq6, tg6, tq6/tg6 }' "$WORK/table"
# Lossy, by set: bytes, the geometric mean of the ratios, and the mean PSNR both over the
# files either side changed and over all files (identical counted as 99 dB).
awk -v tqy="$T_QY" -v tgy="$T_GY" -v opts="$LOPTS" '
  function add(s) { qy[s]+=$14; gy[s]+=$15; if ($14 > 0 && $15 > 0) { ly[s]+=log($14/$15); ny[s]++ }
    if ($17 != "-" && $18 != "-") { aq[s]+=$17; ag[s]+=$18; na[s]++
      if ($17 < 99 || $18 < 99) { cq[s]+=$17; cg[s]+=$18; nc[s]++ } } }
  { set = $1; sub(/_.*/, "", set); add(set); add("all") }
  END {
    printf "\nlossy: quillet %s vs gifsicle -O3 --lossy=80\n", opts
    printf "%-9s %12s %12s %6s %6s | mean PSNR changed files q / g | all files q / g\n", "set", "quillet", "gifsicle", "ratio", "geo"
    split("corpus devset realworld all", order, " ");
    for (i = 1; i <= 4; i++) { s = order[i]; if (!(s in qy)) continue;
      printf "%-9s %12d %12d %6.4f %6.4f | %.2f / %.2f dB (%d files) | %.2f / %.2f dB (%d files)\n", s, qy[s], gy[s], qy[s]/gy[s], exp(ly[s]/ny[s]), nc[s] ? cq[s]/nc[s] : 0, nc[s] ? cg[s]/nc[s] : 0, nc[s], na[s] ? aq[s]/na[s] : 0, na[s] ? ag[s]/na[s] : 0, na[s] }
    printf "time, best of 3 (s): lossy quillet %.2f, gifsicle %.2f (%.2fx)\n", tqy, tgy, tqy/tgy }' "$WORK/table"
printf '%d files\n' "$COUNT"

LARGEST=$(while read -r f; do echo "$(stat -c %s "$f") $f"; done <"$WORK/files" | sort -n | tail -1 | cut -d' ' -f2)
for preset in "--no-global-palette" ""; do
  KB=$(/usr/bin/time -f %M "$CLI" optimize "$LARGEST" -o "$WORK/largest.gif" $preset --allow-larger --no-psnr 2>&1 >/dev/null | tail -1)
  printf 'peak memory on %s (%s): %s KiB\n' "$(basename "$LARGEST")" "${preset:-default preset}" "$KB"
done
