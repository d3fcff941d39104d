#!/bin/sh
# Makes the development set for compare.sh: varied animations from ffmpeg's lavfi sources,
# ImageMagick and Pillow, written to a folder outside the project (default /tmp/devset).
# Usage: bench/optimize/make_devset.sh [DIR]
set -eu
DIR=${1:-/tmp/devset}
mkdir -p "$DIR"
command -v ffmpeg >/dev/null && /usr/bin/python3 -c "import PIL" 2>/dev/null || { echo "make_devset.sh: needs ffmpeg and python3-pil (apt-get install ffmpeg python3-pil)" >&2; exit 1; }
command -v convert >/dev/null || { echo "make_devset.sh: convert (ImageMagick) missing" >&2; exit 1; }
PY=/usr/bin/python3

# lavfi SOURCE NAME [PALETTEGEN-OPTIONS [PALETTEUSE-OPTIONS]]: ffmpeg's two-pass palette.
lavfi() {
  src=$1; name=$2; gen=${3:-}; use=${4:-}
  ffmpeg -v error -y -f lavfi -i "$src" \
    -filter_complex "[0:v]split[a][b];[a]palettegen${gen:+=$gen}[p];[b][p]paletteuse${use:+=$use}" \
    "$DIR/$name.gif"
}
lavfi "life=s=320x240:rate=10:mold=10:ratio=0.1:death_color=#402000:life_color=#ffe0a0,trim=duration=6" life
lavfi "life=s=200x200:rate=15:rule=B36/S23,trim=duration=4" life_highlife
lavfi "cellauto=s=320x240:rate=10:rule=110,trim=duration=6" cellauto110
lavfi "cellauto=s=256x256:rate=20:rule=30:scroll=1,trim=duration=4" cellauto30
lavfi "sierpinski=s=256x256:rate=10:type=carpet,trim=duration=5" sierpinski_carpet
lavfi "sierpinski=s=320x240:rate=10:type=triangle,trim=duration=5" sierpinski_triangle
lavfi "mandelbrot=s=480x360:rate=10,trim=duration=4" mandelbrot_480 "stats_mode=diff" "dither=none"
lavfi "mandelbrot=s=320x240:rate=10,trim=duration=4" mandelbrot_bayer "" "dither=bayer:bayer_scale=2"
lavfi "testsrc2=s=320x240:rate=10,trim=duration=4" testsrc2
lavfi "testsrc2=s=320x240:rate=10,trim=duration=4" testsrc2_fs "" "dither=floyd_steinberg"
lavfi "smptehdbars=s=480x270:rate=5,trim=duration=3" smptehd
lavfi "testsrc=s=320x240:rate=10,trim=duration=4" testsrc_local "max_colors=64:stats_mode=single" "new=1"
lavfi "mandelbrot=s=320x240:rate=10,trim=duration=3" mandelbrot_local "stats_mode=single" "new=1:dither=none"

# ImageMagick: gradients dithered by ordered and error-diffusion patterns, interlaced, 1-bit.
convert -size 256x128 gradient:navy-orange \( +clone -roll +8+0 \) \( +clone -roll +8+0 \) \( +clone -roll +8+0 \) \
  -ordered-dither o8x8,6 -set delay 10 -loop 0 "$DIR/bayer_gradient.gif"
convert -size 256x128 gradient:red-blue \( +clone -roll +16+0 \) \( +clone -roll +16+0 \) \
  -dither FloydSteinberg -colors 16 -set delay 10 -loop 0 "$DIR/fs_gradient.gif"
convert -size 200x150 plasma:fractal -blur 0x2 \( +clone -swirl 30 \) \( +clone -swirl 30 \) \( +clone -swirl 30 \) \
  -colors 32 -interlace GIF -set delay 12 -loop 0 "$DIR/interlaced_plasma.gif"
convert -size 160x160 xc:white -fill black -draw "circle 80,80 80,20" \( +clone -roll +10+0 \) \( +clone -roll +10+5 \) \
  \( +clone -roll +10+5 \) -monochrome -set delay 8 -loop 0 "$DIR/one_bit.gif"
convert -size 240x180 pattern:checkerboard \( +clone -roll +4+4 \) \( +clone -roll +4+4 \) -colors 2 \
  -set delay 20 -loop 0 "$DIR/checker_1bit.gif"

# Pillow: sprites with disposal 2 and 3, local palettes, 500 tiny frames.
"$PY" - "$DIR" <<'PYEOF'
import math, random, sys
from PIL import Image, ImageDraw
out = sys.argv[1]
random.seed(5)

def sprite_frames(n, size, bg, angle_step):
    frames = []
    for i in range(n):
        im = Image.new("RGB", size, bg)
        d = ImageDraw.Draw(im)
        cx, cy = size[0] / 2, size[1] / 2
        a = math.radians(i * angle_step)
        pts = [(cx + 50 * math.cos(a + k * 2.094), cy + 50 * math.sin(a + k * 2.094)) for k in range(3)]
        d.polygon(pts, fill=(220, 60, 40), outline=(20, 20, 20))
        d.ellipse((cx - 8, cy - 8, cx + 8, cy + 8), fill=(40, 90, 200))
        frames.append(im.convert("P", palette=Image.ADAPTIVE, colors=16))
    return frames

f = sprite_frames(36, (200, 160), (250, 250, 240), 10)
f[0].save(f"{out}/sprite_disposal2.gif", save_all=True, append_images=f[1:], duration=50, loop=0, disposal=2)
f = sprite_frames(24, (180, 180), (30, 30, 60), 15)
f[0].save(f"{out}/sprite_disposal3.gif", save_all=True, append_images=f[1:], duration=60, loop=0, disposal=3)

# A static photo-like background with a moving ball: most of each frame unchanged.
bg = Image.effect_mandelbrot((320, 200), (-2, -1.2, 1, 1.2), 60).convert("RGB")
frames = []
for i in range(30):
    im = bg.copy()
    d = ImageDraw.Draw(im)
    x = 20 + i * 9
    d.ellipse((x, 80, x + 30, 110), fill=(255, 255, 0))
    frames.append(im.convert("P", palette=Image.ADAPTIVE, colors=128))
frames[0].save(f"{out}/ball_on_background.gif", save_all=True, append_images=frames[1:], duration=40, loop=0)

# Each frame with its own palette (Pillow writes local tables when palettes differ).
frames = []
for i in range(16):
    im = Image.new("RGB", (160, 120))
    d = ImageDraw.Draw(im)
    for k in range(40):
        c = (random.randrange(256), random.randrange(256), random.randrange(256))
        x, y = random.randrange(160), random.randrange(120)
        d.rectangle((x, y, x + 20, y + 15), fill=c)
    frames.append(im.convert("P", palette=Image.ADAPTIVE, colors=32))
frames[0].save(f"{out}/local_palettes.gif", save_all=True, append_images=frames[1:], duration=100, loop=0)

# 500 tiny frames: a 16 x 16 blinking counter.
frames = []
for i in range(500):
    im = Image.new("P", (16, 16), 0)
    im.putpalette([0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0] + [0] * 756)
    d = ImageDraw.Draw(im)
    d.rectangle((i % 16, 0, i % 16, 15), fill=1 + i % 3)
    d.point((i * 7 % 16, i * 3 % 16), fill=2)
    frames.append(im)
frames[0].save(f"{out}/tiny_500.gif", save_all=True, append_images=frames[1:], duration=2, loop=0)
PYEOF
ls "$DIR"/*.gif | wc -l
