// Writes the sample animation: a ball bouncing over a striped floor, 16 colours, 12 frames
// of 8/100 s, looping for ever. Usage: make_sample OUT.gif
#include "libs/imaging/cpalette.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kFrames = 12;

// Frame writes these indexes straight into its pixels, so the order here and the numbers there
// must change together.
std::vector<platform::PALETTEENTRY> SamplePalette() {
  std::vector<platform::PALETTEENTRY> p(16);
  p[0] = {250, 248, 240, 0};  // paper
  p[1] = {40, 40, 48, 0};     // ink
  p[2] = {210, 60, 50, 0};    // ball
  p[3] = {240, 140, 120, 0};  // ball highlight
  p[4] = {120, 30, 30, 0};    // ball shade
  p[5] = {90, 150, 210, 0};   // floor stripe
  p[6] = {60, 110, 170, 0};   // floor stripe dark
  p[7] = {200, 200, 190, 0};  // shadow
  // Fills the entries Frame does not use with greys from 128 to 240; 15 * 16 still fits a byte.
  for (int i = 8; i < 16; ++i) p[size_t(i)] = {uint8_t(i * 16), uint8_t(i * 16), uint8_t(i * 16), 0};
  return p;
}

// Paints back to front over paper (index 0): floor, shadow, then ball.
std::vector<uint8_t> Frame(int n) {
  std::vector<uint8_t> px(size_t(kWidth * kHeight), 0);
  const int floorY = 50;
  // Stripes are 6 pixels wide and move 2 pixels a frame. The pattern repeats every 12 pixels, so
  // 12 frames shift it by two whole periods and the loop joins without a jump.
  for (int y = floorY; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) px[size_t(y * kWidth + x)] = uint8_t(((x + y + n * 2) / 6) % 2 ? 5 : 6);
  const double t = double(n) / kFrames;
  const int cx = 12 + int(72 * t);
  // The absolute sine gives two bounces per loop. Frame 3 has t = 0.25, so cy = 50 - 9 - 34 = 7
  // and the top of the ball leaves the picture.
  const int cy = floorY - 9 - int(34 * std::fabs(std::sin(t * 2 * M_PI)));
  for (int x = cx - 8; x <= cx + 8; ++x)
    if (x >= 0 && x < kWidth) px[size_t(floorY * kWidth + x)] = 7;
  for (int y = cy - 9; y <= cy + 9; ++y)
    for (int x = cx - 9; x <= cx + 9; ++x) {
      // Clips that top and keeps the ball off the floor rows, where the shadow lies.
      if (x < 0 || x >= kWidth || y < 0 || y >= floorY) continue;
      int dx = x - cx, dy = y - cy;
      // 81 is the radius 9 squared.
      if (dx * dx + dy * dy > 81) continue;
      // The highlight is centred 3 pixels up and left of the middle, the shade lies at the lower
      // right: dx = dy = 5 gives light 128 and sum 10, so index 4.
      int light = (dx + 3) * (dx + 3) + (dy + 3) * (dy + 3);
      px[size_t(y * kWidth + x)] = light < 12 ? 3 : (dx + dy > 7 ? 4 : 2);
    }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample OUT.gif\n");
    return 2;
  }
  CAGDoc doc;
  auto palette = SamplePalette();
  if (!doc.AddHeader(kWidth, kHeight, 16, 0, palette.data())) return 1;
  doc.GetHeader()->SetInfiniteLoop(true);
  for (int n = 0; n < kFrames; ++n) {
    // Each frame covers the whole screen, so nothing of the one before shows through.
    if (!doc.AddImage({.width = kWidth,
                       .height = kHeight,
                       .pixels = Frame(n),
                       .delay = 8,
                       .disposal = 1,
                       .nameOrPath = QStringLiteral("Bounce %1").arg(n + 1)}))
      return 1;
  }
  doc.SetQuietSave(true);
  return doc.OnSaveDocument(QString::fromLocal8Bit(argv[1]), document::SaveOptionsFrom(base::Settings())) ? 0 : 1;
}
