#pragma once
// Preview fixtures: small animations written with the editor's own document, and what a
// viewer shows of them, composed independently from the file as giflib reads it.
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/save_options.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <QImage>
#include <QRect>
#include <QString>
#include <ostream>
#include <vector>

namespace previewtest {

// 0 black, 1 red, 2 green, 3 blue, 4 white, 5 grey (the background), 6 yellow, 7 cyan.
inline const platform::PALETTEENTRY kGlobal[8] = {{0, 0, 0, 0},     {255, 0, 0, 0},     {0, 255, 0, 0},
                                                  {0, 0, 255, 0},   {255, 255, 255, 0}, {128, 128, 128, 0},
                                                  {255, 255, 0, 0}, {0, 255, 255, 0}};
// A frame's own palette: other colours at the same indices.
inline const platform::PALETTEENTRY kLocal[8] = {{10, 20, 30, 0},  {200, 100, 50, 0},  {40, 160, 90, 0},
                                                 {90, 40, 200, 0}, {250, 220, 180, 0}, {60, 60, 60, 0},
                                                 {120, 0, 120, 0}, {0, 90, 90, 0}};
constexpr int kBackground = 5;

struct FrameSpec {
  QRect rect;
  int color;             // index of the frame's pixels
  int transparent = -1;  // when set: every other pixel (a checker) has this index
  int disposal = 1;
  bool local = false;
  bool interlaced = false;
  int delay = 0;  // 1/100 s
};

struct AnimationSpec {
  const char* name;
  QSize screen;
  std::vector<FrameSpec> frames;
  int loops = -1;  // -1: no looping block; 0: for ever; n: n repetitions
};
inline void PrintTo(const AnimationSpec& spec, std::ostream* os) { *os << spec.name; }

// Writes the animation to `path` through the editor's saver.
inline void WriteAnimation(const AnimationSpec& spec, const QString& path) {
  base::ResetSettingsToDefaults();
  CAGDoc doc;
  ASSERT_TRUE(doc.AddHeader(spec.screen.width(), spec.screen.height(), 8, kBackground, kGlobal));
  if (spec.loops >= 0) {
    int loops = spec.loops;
    doc.GetHeader()->SetLoopCount(loops);
    doc.GetHeader()->SetInfiniteLoop(spec.loops == 0);
  }
  for (const FrameSpec& f : spec.frames) {
    std::vector<uint8_t> pixels(size_t(f.rect.width() * f.rect.height()), uint8_t(f.color));
    if (f.transparent >= 0)
      for (int y = 0; y < f.rect.height(); ++y)
        for (int x = (y & 1); x < f.rect.width(); x += 2)
          pixels[size_t(y * f.rect.width() + x)] = uint8_t(f.transparent);
    ASSERT_TRUE(doc.AddImage({.width = f.rect.width(),
                              .height = f.rect.height(),
                              .pixels = std::move(pixels),
                              .left = f.rect.left(),
                              .top = f.rect.top(),
                              .interlaced = f.interlaced,
                              .transparent = f.transparent,
                              .delay = f.delay,
                              .disposal = f.disposal,
                              .nameOrPath = QStringLiteral("f")}));
    if (f.local) {
      ASSERT_TRUE(doc.GetNode(doc.GetListSize() - 1)->SetLocalPalette(8, kLocal));
    }
  }
  doc.SetQuietSave(true);
  ASSERT_TRUE(testsupport::Shown(doc.OnSaveDocument(path, document::DocSaveOptions{})));
}

// What a viewer shows, from giflib's reading of the file: `shown[k]` the screen once frame k
// is up, `before[k]` the screen just before it is drawn (after the previous disposal).
struct Composed {
  std::vector<QImage> shown, before;
};

inline Composed ComposeWithGiflib(const QString& path) {
  Composed out;
  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.toUtf8().constData(), &err);
  EXPECT_TRUE(gif && DGifSlurp(gif) == GIF_OK) << path.toStdString();
  if (!gif) return out;
  auto rgb = [](const GifColorType& c) { return qRgb(c.Red, c.Green, c.Blue); };
  QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
  const QRgb background = rgb(gif->SColorMap->Colors[gif->SBackGroundColor]);
  canvas.fill(background);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    out.before.push_back(canvas);
    const QImage saved = canvas;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index != gcb.TransparentColor && canvas.rect().contains(d.Left + x, d.Top + y))
          canvas.setPixel(d.Left + x, d.Top + y, rgb(map->Colors[index]));
      }
    out.shown.push_back(canvas);
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = d.Top; y < d.Top + d.Height; ++y)
        for (int x = d.Left; x < d.Left + d.Width; ++x)
          if (canvas.rect().contains(x, y)) canvas.setPixel(x, y, background);
    } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = saved;
    }
  }
  DGifCloseFile(gif, &err);
  return out;
}

// Disposal and transparency cases. Delays 0: each frame follows the last after 1 ms.
inline const std::vector<AnimationSpec>& Cases() {
  static const std::vector<AnimationSpec> cases = {
      {"KeepWithTransparency",
       {24, 16},
       {{{0, 0, 24, 16}, 1}, {{4, 2, 10, 8}, 2, 0, 1}, {{12, 6, 8, 8}, 3, 7, 1}, {{0, 0, 24, 16}, 4, 0, 1}}},
      {"NoneSmallerThanScreen",
       {20, 14},
       {{{2, 2, 6, 6}, 1, -1, 0}, {{5, 5, 8, 6}, 2, 0, 0}, {{10, 1, 9, 12}, 3, 0, 0}}},
      {"BackgroundThenTransparent",
       {24, 16},
       {{{0, 0, 24, 16}, 1}, {{6, 4, 8, 6}, 2, -1, 2}, {{0, 0, 24, 16}, 3, 0, 1}}},
      {"PreviousThenTransparent", {24, 16}, {{{0, 0, 24, 16}, 1}, {{6, 4, 8, 6}, 2, -1, 3}, {{0, 0, 24, 16}, 3, 0, 1}}},
      {"DisposedAreasOutsideTheNextFrame",
       {24, 16},
       {{{0, 0, 24, 16}, 1},
        {{2, 2, 8, 6}, 2, -1, 2},
        {{14, 8, 8, 6}, 3, -1, 3},
        {{12, 0, 6, 6}, 6, -1, 1},
        {{2, 9, 6, 6}, 7, 0, 1}}},
      {"PreviousChain",
       {24, 16},
       {{{0, 0, 24, 16}, 1},
        {{2, 2, 10, 6}, 2, -1, 1},
        {{8, 4, 10, 8}, 3, -1, 3},
        {{4, 0, 12, 10}, 6, -1, 3},
        {{0, 0, 24, 16}, 7, 0, 2},
        {{3, 3, 10, 10}, 4, 0, 1}}},
      {"LocalPalettesInterlaced",
       {20, 18},
       {{{0, 0, 20, 18}, 1, -1, 1, true, true},
        {{3, 3, 9, 11}, 2, 6, 2, true, false},
        {{5, 1, 12, 14}, 3, 0, 3, false, true},
        {{0, 0, 20, 18}, 4, 2, 1, true, true}}},
  };
  return cases;
}

}  // namespace previewtest
