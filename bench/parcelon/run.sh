#!/bin/sh
# Player start-up and playback cost, on a virtual X display (no compositor: window shape),
# the self-contained player (exe.qxe) beside the Qt player it replaced (exe-qt.qxe), in one run.
#   bench/parcelon/run.sh [BUILD_DIR]      (QUILLET_CORPUS names the corpus folder)
# 1. start-up to the first frame on screen: hyperfine runs a package with
#    PARCELON_PLAYER_BENCH=first-frame, which ends the player as soon as frame 0 is painted
#    (process start, reading and decoding the package, window, first paint, exit);
# 2. CPU while playing: the package plays for ever; user + system time over 10 s of play,
#    as a share of one core.
# Packages: the program folder's logo (48 × 32) and the corpus's 1000 × 175 animation
# (259 frames, a local palette and transparency in each). When the Windows player
# (exe-win.qxe) and wine are there, the same packages made for Windows are measured under
# Wine in the same run (a prefix of its own, its server kept running; the CPU is the
# player's process and the Wine server's together).
set -e
build=${1:-build}
bin=$(cd "$build/bin" && pwd)
big=${QUILLET_CORPUS:?set QUILLET_CORPUS to the corpus folder}/real/imagegif-sample_big.gif
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# package TEMPLATE GIF OUT: the packager's layout for a GIF only, looping for ever, centred.
package() {
  python3 - "$1" "$2" "$3" <<'PY'
import os, struct, sys
tpl, gif, out = sys.argv[1:4]
g = open(gif, 'rb').read()
font = struct.pack('<5i8B', -19, 0, 0, 0, 190, *([0] * 8)) + b'Arial'.ljust(32, b'\0')
t = struct.pack('<4s3I60s26I', b'NBU\0', 0, 0, 0, font, 0, 0, 1, 0, 1, 0, 0, 1, 2, len(g),
                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 20, 220, 220)
open(out, 'wb').write(open(tpl, 'rb').read() + g + t)
os.chmod(out, 0o755)
PY
}
for player in exe exe-qt; do
  package "$bin/$player.qxe" "$bin/logo.gif" "$work/logo-$player.exe"
  package "$bin/$player.qxe" "$big" "$work/big-$player.exe"
done
windows=""
if [ -x "$bin/exe-win.qxe" ] || [ -f "$bin/exe-win.qxe" ]; then
  if command -v wine >/dev/null; then
    windows=1
    package "$bin/exe-win.qxe" "$bin/logo.gif" "$work/logo-win.exe"
    package "$bin/exe-win.qxe" "$big" "$work/big-win.exe"
  fi
fi

cat > "$work/measure.sh" <<SH
#!/bin/sh
set -e
echo "== start-up to the first frame"
PARCELON_PLAYER_BENCH=first-frame hyperfine -N -w 3 -r 20 "$work/logo-exe.exe" "$work/logo-exe-qt.exe" \
  "$work/big-exe.exe" "$work/big-exe-qt.exe"
hz=\$(getconf CLK_TCK)
for player in exe exe-qt; do
  echo "== \$player: CPU while playing the 1000 x 175 animation (10 s)"
  "$work/big-\$player.exe" 2>/dev/null &
  pid=\$!
  sleep 2
  t0=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
  sleep 10
  t1=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
  kill \$pid
  awk -v a=\$t0 -v b=\$t1 -v hz=\$hz 'BEGIN { printf "CPU: %.1f%% of one core\n", (b - a) / hz / 10 * 100 }'
done
[ -n "$windows" ] || exit 0
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "\$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
server=\$(pgrep -n wineserver)
echo "== Windows player under Wine: start-up to the first frame"
# Wine's own start and end of a process, measured with --describe (no window), is the floor.
PARCELON_PLAYER_BENCH=first-frame hyperfine -N -w 3 -r 20 "wine $work/logo-win.exe --describe" \
  "wine $work/logo-win.exe" "wine $work/big-win.exe"
echo "== Windows player under Wine: CPU while playing the 1000 x 175 animation (10 s)"
wine "$work/big-win.exe" 2>/dev/null &
pid=\$!
sleep 3
cpu() { awk '{print \$14 + \$15}' /proc/\$1/stat; }
t0=\$(cpu \$pid); s0=\$(cpu \$server)
sleep 10
t1=\$(cpu \$pid); s1=\$(cpu \$server)
kill \$pid
awk -v a=\$t0 -v b=\$t1 -v c=\$s0 -v d=\$s1 -v hz=\$hz 'BEGIN { printf "CPU: %.1f%% of one core (player %.1f%%, Wine server %.1f%%)\n", (b - a + d - c) / hz / 10 * 100, (b - a) / hz / 10 * 100, (d - c) / hz / 10 * 100 }'
wineserver -k
SH
chmod +x "$work/measure.sh"
xvfb-run -a -s '-screen 0 1280x1024x24' "$work/measure.sh"
