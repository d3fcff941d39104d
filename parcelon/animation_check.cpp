#include "parcelon/animation_check.h"

#include "libs/platform/read_file.h"

namespace parcelon {

QString PackedGifProblem(const QString& path) {
  const platform::FileRead read = platform::ReadRegularFile(path, int64_t(kMaxPackedGifBytes));
  if (read.failure == platform::ReadFailure::kTooLarge)
    return QStringLiteral("файл больше %1 МБ, такую анимацию проигрыватель не покажет").arg(kMaxPackedGifBytes >> 20);
  if (!read.Ok()) return QStringLiteral("файл не читается (%1)").arg(read.ErrorText());
  if (read.bytes.isEmpty()) return QStringLiteral("файл пуст");
  const auto* data = reinterpret_cast<const uint8_t*>(read.bytes.constData());
  const auto size = size_t(read.bytes.size());
  if (!CheckGifHeader(data, size)) {
    return size >= 6 && (read.bytes.startsWith("GIF87a") || read.bytes.startsWith("GIF89a"))
               ? QStringLiteral("файл обрывается в заголовке GIF")
               : QStringLiteral("это не файл GIF: он не начинается с GIF87a или GIF89a");
  }
  CGifFrameReader reader;
  GifFrame frame;
  if (!reader.Open(data, size, kPackedGifLimits) || !reader.Next(frame, true))
    return QStringLiteral("в файле нет ни одного кадра, который можно показать");
  return {};
}

}  // namespace parcelon
