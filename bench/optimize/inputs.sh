# Shared by compare.sh and dither.sh (sourced, with BUILD, DEVSET and CORPUS set, REALWORLD
# optional): checks the tools, makes the work folder WORK (removed on exit) and lists the
# inputs in $WORK/files, one path a line: the rows of the corpus's real/ table with 2 or
# more frames, the development set, then the animations of the folder REALWORLD (small
# real-world files gathered outside the project, such as the spinners Debian packages ship).
CLI=$BUILD/bin/quillet-cli
PSNR=$BUILD/bin/gif_psnr
for tool in "$CLI" "$PSNR"; do
  [ -x "$tool" ] || { echo "$(basename "$0"): $tool not built" >&2; exit 1; }
done
command -v gifsicle >/dev/null || { echo "$(basename "$0"): gifsicle missing" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if [ -f "$CORPUS/MANIFEST.md" ]; then
  awk -F'|' '/^## real/{on=1} /^## malformed/{on=0}
    on && $2 ~ /\.gif/ { gsub(/ /,"",$2); n=$5; gsub(/[ ,]/,"",n); if (n+0 >= 2) print $2 }' \
    "$CORPUS/MANIFEST.md" | sed "s|^|$CORPUS/real/|" >"$WORK/files"
else
  : >"$WORK/files"
fi
[ -d "$DEVSET" ] && ls "$DEVSET"/*.gif >>"$WORK/files" 2>/dev/null || true
[ -n "${REALWORLD:-}" ] && [ -d "$REALWORLD" ] && ls "$REALWORLD"/*.gif >>"$WORK/files" 2>/dev/null || true
