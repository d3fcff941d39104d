#pragma once
// The three small drawings of the packager: the style preview, the font description and
// the colour swatch. Plain functions on a painter so they can be checked on an image.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;

namespace parcelon {

struct DecodedGif;

struct StylePreviewState {
  bool styleChosen = false;
  QString stylePath;          // the style file inside msgfiles/
  QSize boxSize{1000, 1000};  // the message box the preview stands for
};

// `frame` is the rectangle of frame 1007 in the painter's coordinates.
void DrawStylePreview(QPainter& painter, const QRect& frame, const StylePreviewState& state, const QPalette& colors);
void DrawFontDescription(QPainter& painter, const QRect& rect, bool styleChosen, const QString& faceName, int pointSize,
                         const QPalette& colors);
// `colour` is 0x00BBGGRR.
void DrawColourSwatch(QPainter& painter, const QRect& rect, bool styleChosen, uint32_t color, const QPalette& colors);

// The first frame of a decoded GIF into the fitted rectangle, pixels with the transparent
// index leaving what is below; clipped to the fitted rectangle.
void DrawGifFirstFrame(QPainter& painter, const QRect& fitted, const DecodedGif& gif);

// Raised: outer top-left highlight, inner light; outer bottom-right dark shadow, inner shadow.
void DrawRaisedBorder(QPainter& painter, const QRect& rect, const QPalette& colors);
// Sunken: outer top-left shadow, inner dark shadow; outer bottom-right highlight, inner light.
void DrawSunkenBorder(QPainter& painter, const QRect& rect, const QPalette& colors);

}  // namespace parcelon
