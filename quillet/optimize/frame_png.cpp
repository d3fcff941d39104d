/*
 * Writes a range of a document's frames to a folder, one PNG each. The document becomes a
 * CompositeInput, the request is checked against it, and then one of two paths supplies 0xAARRGGBB
 * pixels: the frame's own indices looked up in its colours, or the compositor's full-screen image.
 * Both end in the same writer, which reorders the bytes, encodes the PNG in memory and hands it to
 * the atomic file write. The first failure ends the export and is returned.
 */
#include "quillet/optimize/frame_png.h"

#include "libs/files/atomic_file.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/composite.h"

#include <QDir>
#include <algorithm>
#include <vector>

// The PNG writer is compiled here, private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace optimize {

namespace {

// RGBA bytes of 0xAARRGGBB pixels, as PNG wants them.
std::vector<uint8_t> Rgba(const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    // Shifts rather than a memory copy, so the result doesn't depend on the machine's byte order:
    // 0xFF102030 becomes 10 20 30 FF.
    out[i * 4 + 0] = uint8_t(argb[i] >> 16);
    out[i * 4 + 1] = uint8_t(argb[i] >> 8);
    out[i * 4 + 2] = uint8_t(argb[i]);
    out[i * 4 + 3] = uint8_t(argb[i] >> 24);
  }
  return out;
}

// The frame's own pixels through its palette (indices past it black), transparent ones clear.
std::vector<uint32_t> RawPixels(const CompositeFrame& f) {
  std::vector<uint32_t> out(f.pixels.size());
  for (size_t i = 0; i < f.pixels.size(); ++i) {
    const int index = f.pixels[i];
    // Skipped pixels keep the zero the vector was filled with, so their alpha is 0; every other
    // pixel gets alpha 0xFF below.
    if (index == f.transparentIndex) continue;
    out[i] = 0xFF000000u | (size_t(index) < f.colors.size() ? f.colors[size_t(index)] : 0u);
  }
  return out;
}

void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

text::Expected<void, QString> WritePng(const QString& path, int width, int height, const std::vector<uint32_t>& argb) {
  const std::vector<uint8_t> rgba = Rgba(argb);
  std::vector<uint8_t> png;
  // The size test comes first, so the encoder never sees an empty image. `argb` must hold width ×
  // height pixels, since the encoder reads rows of width * 4 bytes.
  if (width < 1 || height < 1 || !stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4))
    return text::Unexpected(QStringLiteral("cannot encode %1").arg(path));
  if (const files::FileResult written = files::WriteFileAtomically(path, png.data(), png.size()); !written)
    return text::Unexpected(written.error().reason);
  return {};
}

}  // namespace

// The width comes from the document's whole frame count, not the range exported, so a frame has
// the same name either way: index 4 of 12 gives frame-005.png, of 1000 frame-0005.png.
QString FramePngName(int index, int frameCount) {
  const int digits = std::max(3, int(QString::number(frameCount).size()));
  return QStringLiteral("frame-%1.png").arg(qulonglong(index + 1), digits, 10, QLatin1Char('0'));
}

text::Expected<void, QString> ExportFramesAsPng(const CAGDoc& doc, const FramePngRequest& request) {
  const CompositeInput input = CompositeInputFromDocument(doc);
  const int count = int(input.frames.size());
  if (count == 0) return text::Unexpected(QStringLiteral("the document has no frames"));
  const document::FrameRange frames = request.frames.value_or(document::FrameRange{0, count - 1});
  if (frames.first < 0 || frames.first > frames.last) return text::Unexpected(QStringLiteral("no frames were chosen"));
  // With first <= last already known, this bounds both ends.
  if (frames.last >= count) return text::Unexpected(QStringLiteral("there is no frame %1").arg(frames.last + 1));
  const bool raw = request.pixels == FramePixels::kRaw;
  // Widened before multiplying: 65535 x 65535 would overflow a 32-bit int.
  if (!raw && int64_t(input.screenWidth) * input.screenHeight > kMaxCompositePixels)
    return text::Unexpected(
        QStringLiteral("the screen is too large to compose (%1 x %2); raw frames can be written as they are")
            .arg(input.screenWidth)
            .arg(input.screenHeight));
  if (!QDir().mkpath(request.folder))
    return text::Unexpected(QStringLiteral("cannot make the folder %1").arg(request.folder));
  const QDir folder(request.folder);
  const int first = frames.first, last = frames.last;
  if (raw) {
    for (int k = first; k <= last; ++k) {
      const CompositeFrame& f = input.frames[size_t(k)];
      if (text::Expected<void, QString> written =
              WritePng(folder.filePath(FramePngName(k, count)), f.width, f.height, RawPixels(f));
          !written)
        return written;
    }
    return {};
  }
  // A composed frame is what the frames before it left on screen: they are composed, not written.
  CCompositor compositor(input);
  for (int k = 0; k <= last && compositor.Next(); ++k) {
    // Skipped only after Next() has drawn the frame: for the range 3 to 4, frames 0 to 2 are
    // composed first, then frame-004.png and frame-005.png are written.
    if (k < first) continue;
    if (text::Expected<void, QString> written = WritePng(folder.filePath(FramePngName(k, count)), input.screenWidth,
                                                         input.screenHeight, compositor.Image());
        !written)
      return written;
  }
  return {};
}

}  // namespace optimize
