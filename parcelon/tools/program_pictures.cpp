/*
 * Draws the logo and three message-box styles in code and writes them under a given folder. The
 * GIF pictures are painted as palette indexes on a Canvas and encoded through giflib into a byte
 * array, while the EMF pictures are recorded by CEmfWriter. Later shapes cover earlier ones, so
 * the order of the drawing calls is the layering. An empty byte array signals a failed encoding,
 * and writing stops at the first one or at the first failed write.
 */
#include "parcelon/tools/program_pictures.h"

#include "libs/files/atomic_file.h"
#include "parcelon/tools/emf_writer.h"

#include <QDir>

#include <gif_lib.h>

#include <cstring>

namespace parcelon {
namespace {

// giflib's output callback: UserData is the byte array given to EGifOpen, and returning the full
// length reports that everything was written.
int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// Red sits in the low byte, the order that both CEmfWriter and Palette expect: Rgb(196, 140, 72)
// is 0x00488CC4.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

// Index canvas for the GIF pictures.
struct Canvas {
  int w, h;
  QByteArray px;
  Canvas(int width, int height, char fill) : w(width), h(height), px(width * height, fill) {}
  // x1 and y1 are exclusive, and the rectangle is clipped to the canvas.
  void Fill(int x0, int y0, int x1, int y1, char c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) px[y * w + x] = c;
  }
  // The radius is inclusive, so a radius of 3 covers 7 pixels across; pixels outside the canvas
  // are skipped.
  void Disc(int cx, int cy, int r, char c) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if (x >= 0 && y >= 0 && x < w && y < h && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) px[y * w + x] = c;
  }
};

QByteArray Palette(std::initializer_list<uint32_t> colors) {
  QByteArray rgb;
  for (uint32_t c : colors) rgb += char(c & 0xFF), rgb += char((c >> 8) & 0xFF), rgb += char((c >> 16) & 0xFF);
  return rgb;
}

}  // namespace

QByteArray EncodeGif(int width, int height, const QByteArray& pixels, const QByteArray& rgbPalette,
                     int transparentIndex) {
  // A GIF colour table has a power-of-two size: five colours are 15 bytes, so entries goes 2, 4, 8
  // and three stay spare.
  int entries = 2;
  while (entries * 3 < rgbPalette.size() && entries < 256) entries *= 2;
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToBuffer, &error);
  if (!gif) return {};
  ColorMapObject* map = GifMakeMapObject(entries, nullptr);
  for (int i = 0; i < entries && i * 3 + 2 < rgbPalette.size(); ++i)
    map->Colors[i] = {uint8_t(rgbPalette[i * 3]), uint8_t(rgbPalette[i * 3 + 1]), uint8_t(rgbPalette[i * 3 + 2])};
  // Selects GIF89a, the version that defines the graphic control extension used for transparency.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  if (ok && transparentIndex >= 0) {
    // The flag byte 1 turns transparency on, the next two bytes are a zero delay, and the last is
    // the index. The extension must precede the image it applies to; a negative index leaves it
    // out.
    const GifByteType gce[4] = {1, 0, 0, GifByteType(transparentIndex)};
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  QByteArray row(width, 0);
  for (int y = 0; ok && y < height; ++y) {
    std::memcpy(row.data(), pixels.constData() + y * width, size_t(width));  // EGifPutLine alters its row
    ok = EGifPutLine(gif, reinterpret_cast<GifPixelType*>(row.data()), width) == GIF_OK;
  }
  // Closing comes first in the expression so that it runs even after a failure and releases the
  // encoder. It also writes the trailer, so the output is complete only after this call.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok ? out : QByteArray();
}

QByteArray MakeLogoGif() {
  // A parcel with a ribbon: 48 × 32, four colours.
  Canvas c(48, 32, 0);
  c.Fill(8, 8, 40, 30, 1);   // box
  c.Fill(6, 6, 42, 11, 2);   // lid
  c.Fill(22, 6, 26, 30, 3);  // ribbon, down
  c.Disc(20, 4, 3, 3);       // bow
  c.Disc(28, 4, 3, 3);
  return EncodeGif(c.w, c.h, c.px,
                   Palette({Rgb(255, 255, 255), Rgb(196, 140, 72), Rgb(160, 104, 48), Rgb(200, 24, 40)}), 0);
}

QByteArray MakeBlueBoxStyleGif() {
  Canvas c(160, 100, 0);  // index 0 transparent around the rounded corners
  // Two overlapping bars leave the 6 × 6 corners empty, and the discs round them: centres at 153
  // and 93 with radius 6 reach the last column, 159, and the last row, 99.
  c.Fill(6, 0, 154, 100, 1);
  c.Fill(0, 6, 160, 94, 1);
  for (int cx : {6, 153})
    for (int cy : {6, 93}) c.Disc(cx, cy, 6, 1);
  c.Fill(4, 4, 156, 20, 2);    // title bar
  c.Fill(6, 24, 154, 92, 3);   // text area
  c.Fill(140, 7, 152, 17, 4);  // close box
  return EncodeGif(
      c.w, c.h, c.px,
      Palette({Rgb(255, 0, 255), Rgb(24, 48, 120), Rgb(60, 110, 200), Rgb(236, 242, 252), Rgb(220, 60, 60)}), 0);
}

QByteArray MakeScrollStyleEmf() {
  CEmfWriter emf(200, 140);
  emf.SetPen(Rgb(120, 80, 30), 2);
  emf.SetBrush(Rgb(240, 224, 180));
  emf.RoundRect(QRect(20, 10, 160, 120), 24, 24);
  // Only the brush changes here; the pen set above goes on outlining the later shapes.
  emf.SetBrush(Rgb(214, 186, 130));
  emf.Ellipse(QRect(8, 4, 28, 132));
  emf.Ellipse(QRect(164, 4, 28, 132));
  emf.SetBrush(Rgb(180, 40, 40));
  emf.Polygon({{100, 112}, {112, 132}, {100, 126}, {88, 132}});
  return emf.Finish();
}

QByteArray MakeCloudStyleEmf() {
  CEmfWriter emf(200, 150);
  emf.SetPen(Rgb(70, 110, 160), 2);
  emf.SetBrush(Rgb(250, 252, 255));
  // Each ellipse's fill hides whatever earlier outlines lie beneath it, so the overlapping
  // ellipses merge into one shape.
  emf.Ellipse(QRect(10, 30, 90, 80));
  emf.Ellipse(QRect(60, 10, 90, 80));
  emf.Ellipse(QRect(100, 40, 90, 80));
  emf.Ellipse(QRect(40, 55, 110, 70));
  emf.Polygon({{60, 115}, {40, 146}, {90, 118}});
  return emf.Finish();
}

bool WriteProgramPictures(const QString& folder) {
  const QString styles = folder + QStringLiteral("/msgfiles");
  // Creates the parent folder as well, and succeeds when the folders already exist.
  if (!QDir().mkpath(styles)) return false;
  const std::pair<QString, QByteArray> files[] = {
      {folder + QStringLiteral("/logo.gif"), MakeLogoGif()},
      {styles + QStringLiteral("/blue_window.gif"), MakeBlueBoxStyleGif()},
      {styles + QStringLiteral("/scroll.emf"), MakeScrollStyleEmf()},
      {styles + QStringLiteral("/cloud.emf"), MakeCloudStyleEmf()},
  };
  // All four pictures are built before the first write. A failure returns at once, and files
  // written before it stay in place.
  for (const auto& [path, bytes] : files)
    if (bytes.isEmpty() || !files::WriteFileAtomically(path, bytes.constData(), size_t(bytes.size()))) return false;
  return true;
}

}  // namespace parcelon
