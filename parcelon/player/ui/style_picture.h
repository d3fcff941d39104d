#pragma once
// The message box's style picture from the package: an Enhanced Metafile (through
// libemf2svg and Qt SVG, as the packager's preview draws it) or a GIF (our decoder, its
// transparent index see-through).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>

namespace parcelon {

// The picture's own size: a GIF's logical screen, a metafile's bounds in device pixels;
// invalid when the bytes are not a picture of that kind.
QSize StylePictureSize(const QByteArray& bytes, uint32_t kind);

// The picture drawn into an image of `size`, transparent where it draws nothing; null when
// it cannot be drawn.
QImage RenderStylePicture(const QByteArray& bytes, uint32_t kind, QSize size);

}  // namespace parcelon
