/*
 * Puts a GIF through checks of growing cost: reading the file, its header, its screen size, and at
 * last decoding one frame. The first check that fails supplies the message.
 */
#include "parcelon/animation_check.h"

#include "libs/files/read_file.h"
#include "parcelon/format/package_reader.h"
#include "parcelon/gif_decoder.h"

namespace parcelon {

text::Expected<void, QString> CheckPackedGif(const QString& path) {
  const files::FileRead read = files::ReadRegularFile(path, int64_t(kMaxAnimationBytes));
  if (read.failure == files::ReadFailure::kTooLarge)
    return text::Unexpected(
        QStringLiteral("файл больше %1 МБ, такую анимацию проигрыватель не покажет").arg(kMaxAnimationBytes >> 20));
  if (!read.Ok()) return text::Unexpected(QStringLiteral("файл не читается (%1)").arg(read.ErrorText()));
  if (read.bytes.isEmpty()) return text::Unexpected(QStringLiteral("файл пуст"));
  const auto* data = reinterpret_cast<const uint8_t*>(read.bytes.constData());
  const auto size = size_t(read.bytes.size());
  if (!CheckGifHeader(data, size)) {
    // With the signature present, a failed header check means that the bytes ran out in the screen
    // descriptor or the global table.
    return text::Unexpected(size >= 6 && (read.bytes.startsWith("GIF87a") || read.bytes.startsWith("GIF89a"))
                                ? QStringLiteral("файл обрывается в заголовке GIF")
                                : QStringLiteral("это не файл GIF: он не начинается с GIF87a или GIF89a"));
  }
  // Tested ahead of Open, which refuses the same excess with a bare false, so that the message can
  // give the dimensions.
  if (const uint64_t screen = GifScreenPixels(data, size); screen > kAnimationLimits.screenPixels) {
    const int w = data[6] | (data[7] << 8), h = data[8] | (data[9] << 8);
    return text::Unexpected(
        QStringLiteral("логический экран %1 × %2 больше, чем проигрыватель может показать").arg(w).arg(h));
  }
  CGifFrameReader reader;
  GifFrame frame;
  // Passing true decodes the pixels. A first frame whose image data is cut off still counts,
  // because Next returns it as the last one.
  if (!reader.Open(data, size, kAnimationLimits) || !reader.Next(frame, true))
    return text::Unexpected(QStringLiteral("в файле нет ни одного кадра, который можно показать"));
  return {};
}

}  // namespace parcelon
