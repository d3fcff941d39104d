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
    if (index == f.transparentIndex) continue;
    out[i] = 0xFF000000u | (size_t(index) < f.colors.size() ? f.colors[size_t(index)] : 0u);
  }
  return out;
}

void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

QString WritePng(const QString& path, int width, int height, const std::vector<uint32_t>& argb) {
  const std::vector<uint8_t> rgba = Rgba(argb);
  std::vector<uint8_t> png;
  if (width < 1 || height < 1 || !stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4))
    return QStringLiteral("cannot encode %1").arg(path);
  QString error;
  if (!files::WriteFileAtomically(path, png.data(), png.size(), &error)) return error;
  return {};
}

}  // namespace

QString FramePngName(int index, int frameCount) {
  const int digits = std::max(3, int(QString::number(frameCount).size()));
  return QStringLiteral("frame-%1.png").arg(qulonglong(index + 1), digits, 10, QLatin1Char('0'));
}

QString ExportFramesAsPng(const CAGDoc& doc, const FramePngRequest& request) {
  const CompositeInput input = CompositeInputFromDocument(doc);
  const int count = int(input.frames.size());
  if (count == 0) return QStringLiteral("the document has no frames");
  if (request.onlyFrame >= count) return QStringLiteral("there is no frame %1").arg(request.onlyFrame + 1);
  const bool raw = request.pixels == FramePixels::kRaw;
  if (!raw && int64_t(input.screenWidth) * input.screenHeight > kMaxCompositePixels)
    return QStringLiteral("the screen is too large to compose (%1 x %2); raw frames can be written as they are")
        .arg(input.screenWidth)
        .arg(input.screenHeight);
  if (!QDir().mkpath(request.folder)) return QStringLiteral("cannot make the folder %1").arg(request.folder);
  const QDir folder(request.folder);
  const int first = request.onlyFrame < 0 ? 0 : request.onlyFrame;
  const int last = request.onlyFrame < 0 ? count - 1 : request.onlyFrame;
  if (raw) {
    for (int k = first; k <= last; ++k) {
      const CompositeFrame& f = input.frames[size_t(k)];
      const QString error = WritePng(folder.filePath(FramePngName(k, count)), f.width, f.height, RawPixels(f));
      if (!error.isEmpty()) return error;
    }
    return {};
  }
  // A composed frame is what the frames before it left on screen: they are composed, not written.
  CCompositor compositor(input);
  for (int k = 0; k <= last && compositor.Next(); ++k) {
    if (k < first) continue;
    const QString error =
        WritePng(folder.filePath(FramePngName(k, count)), input.screenWidth, input.screenHeight, compositor.Image());
    if (!error.isEmpty()) return error;
  }
  return {};
}

}  // namespace optimize
