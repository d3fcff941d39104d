#!/bin/sh
# Importing 100 PNG frames of 640 x 480 into one GIF: quillet-cli import-frames against
# ImageMagick's `convert *.png out.gif` (and gifski when it is installed), timed in one
# hyperfine run, with the sizes of what each wrote.
#   bench/cli/import_frames.sh [BUILD_DIR]
set -e
build="${1:-build}"
cli="$(cd "$build" && pwd)/bin/quillet-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/png"
# A gradient with a ball crossing it and a changing band: frames that differ in part, as
# screen recordings and animations do.
i=0
while [ $i -lt 100 ]; do
  x=$((40 + i * 5)); y=$((240 + (i % 20) * 6 - 60)); band=$((i * 4))
  convert -size 640x480 gradient:'#2050a0-#f0c040' \
    -fill '#d03030' -draw "circle $x,$y $((x + 40)),$y" \
    -fill '#30a050' -draw "rectangle 0,$band 640,$((band + 12))" \
    "$work/png/$(printf 'frame-%03d.png' $i)"
  i=$((i + 1))
done
cd "$work"
# Both at 256 colours: ours one global palette, ImageMagick's its default of 256 per frame.
cmds="-n quillet-cli '$cli import-frames png/*.png -o quillet.gif --delay 4' -n convert 'convert -delay 4 png/*.png convert.gif'"
if command -v gifski >/dev/null; then cmds="$cmds -n gifski 'gifski -o gifski.gif png/*.png'"; fi
eval hyperfine --warmup 1 --runs 3 $cmds
for f in quillet.gif convert.gif gifski.gif; do
  [ -f "$f" ] && printf '%-12s %10d bytes, %s frames\n' "$f" "$(stat -c %s "$f")" "$(identify "$f" | wc -l)"
done
