#!/bin/sh
# The preview's figures on the corpus: pace and processor use over one pass, open time.
#   QUILLET_CORPUS=/path/to/corpus bench/preview/run.sh [BUILD_DIR]
# Needs a display: run under xvfb-run when there is none.
set -e
build=${1:-build}
corpus=${QUILLET_CORPUS:?set QUILLET_CORPUS to the corpus folder}
bench="$build/bin/bench_preview"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The 259-frame 1000 x 175 file at its own delays (0: 1 ms each), and at 1/10 s a frame.
"$bench" play "$corpus/real/imagegif-sample_big.gif"
gifsicle -d10 "$corpus/real/imagegif-sample_big.gif" -o "$work/sample_big_d10.gif"
"$bench" play "$work/sample_big_d10.gif"
# Photographic animations: the 380-frame 472 x 298 one, and a 640 x 480 pan over a photograph
# (24 full frames at 1/10 s).
"$bench" play "$corpus/real/wuffs-gifplayer-muybridge.gif"
i=0
while [ $i -lt 24 ]; do
  convert "$corpus/real/wuffs-harvesters.gif" -crop "640x480+$((i * 20))+$((i * 15))" +repage "$work/f$(printf %02d $i).gif"
  i=$((i + 1))
done
convert -delay 10 -loop 0 "$work"/f*.gif "$work/pan640.gif"
"$bench" play "$work/pan640.gif"
# Opening: the largest corpus file.
largest=$(ls -S "$corpus"/real/*.gif | head -1)
"$bench" open "$largest" 9
