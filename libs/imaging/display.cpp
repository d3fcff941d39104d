/*
 * Paints an image into a rectangle of a QPainter in successive strips of rows. disp32ShowInit
 * checks the request and files a Show under a new handle, disp32ShowData looks it up and draws
 * each strip below the last, and disp32ShowEnd forgets it. The painter is only borrowed, so it has
 * to stay active until the last strip is drawn.
 */
#include "libs/imaging/display.h"

#include "libs/imaging/cpalette.h"

#include <QImage>
#include <QPainter>
#include <QVector>
#include <map>

namespace {

struct Show {
  QPainter* dc = nullptr;
  int bitsPerPixel = 24;
  PixelBox rect;
  int rowsShown = 0;
  QVector<QRgb> colors;  // 8-bit shows: the palette as an image colour table
};

// Shows live only between init and end on the interface thread.
std::map<HDISP32, Show>& Shows() {
  static std::map<HDISP32, Show> shows;
  return shows;
}
HDISP32 g_nextShow = 1;

}  // namespace

int disp32GetDevInfo(DISP32DEVINFO* info) {
  if (!info) return 0;
  *info = DISP32DEVINFO{};
  info->displayClass = kDisplayClassTrueColor;
  info->bitsPerPixel = 32;
  return 1;
}

int disp32ShowInit(HDISP32* handle, QPainter* dc, int bitsPerPixel, int left, int top, int right, int bottom,
                   const platform::CPalette* palette, int /*ditherFlag*/, int /*halftoneFlag*/) {
  if (!handle) return 0;
  *handle = 0;
  if (!dc || !dc->isActive() || right <= left || bottom <= top) return 0;
  if (bitsPerPixel != 24 && bitsPerPixel != 8) return 0;
  Show show{dc, bitsPerPixel, {left, top, right, bottom}, 0, {}};
  if (bitsPerPixel == 8) {
    if (!palette || !palette->IsValid()) return 0;
    // All 256 slots are filled with black first, so an index past the end of a shorter palette
    // still has a colour.
    show.colors.resize(256, qRgb(0, 0, 0));
    const auto& entries = palette->Entries();
    for (size_t i = 0; i < entries.size() && i < 256; ++i)
      show.colors[int(i)] = qRgb(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
  }
  HDISP32 id = g_nextShow++;
  // 0 is what a failed init leaves in the handle, so numbering skips it when the counter wraps.
  if (g_nextShow == 0) g_nextShow = 1;
  Shows()[id] = std::move(show);
  *handle = id;
  return 1;
}

int disp32ShowData(HDISP32 handle, const uint8_t* pixels, int /*reserved1*/, int /*reserved2*/, int rows,
                   int bytesPerRow) {
  auto it = Shows().find(handle);
  if (it == Shows().end() || !pixels || rows < 0) return 0;
  Show& show = it->second;
  const int width = show.rect.Width();
  // A 24-bit show 100 pixels wide needs at least 300 bytes per row; less would make the image read
  // past each row.
  if (bytesPerRow < width * (show.bitsPerPixel / 8)) return 0;
  const int room = show.rect.Height() - show.rowsShown;
  const int count = std::min(rows, room);
  // With a height of 100 and 90 rows shown, a strip of 20 draws 10; later strips draw nothing and
  // still count as success.
  if (count <= 0) return 1;
  // The image only wraps the caller's rows; drawImage converts them for the device.
  QImage image(pixels, width, count, bytesPerRow,
               show.bitsPerPixel == 24 ? QImage::Format_RGB888 : QImage::Format_Indexed8);
  if (show.bitsPerPixel == 8) image.setColorTable(show.colors);
  show.dc->drawImage(QPoint(show.rect.left, show.rect.top + show.rowsShown), image);
  show.rowsShown += count;
  return 1;
}

int disp32ShowEnd(HDISP32 handle) { return Shows().erase(handle) ? 1 : 0; }
