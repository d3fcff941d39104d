// libFuzzer entry for the player's reading of a package: any file in, never a crash, a leak
// or a read outside the file. The bytes are the whole package (player, appended blocks,
// trailer); what a package that is accepted holds is read, decoded, composed and streamed
// the way the player would show it.
#include "parcelon/player/animation_frames.h"
#include "parcelon/player/frame_composer.h"
#include "parcelon/player/message_layout.h"
#include "parcelon/player/package_reader.h"
#include "parcelon/player/player_seams.h"
#include "parcelon/player/sound_source.h"
#include "parcelon/show/playback.h"

#include <unistd.h>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

const QString& PackagePath() {
  static const QString path = QStringLiteral("/dev/shm/parcelon-fuzz-%1.exe").arg(::getpid());
  return path;
}

void Exercise(const QString& path, const parcelon::PackageLayout& layout) {
  parcelon::CAnimationFrames frames;
  const parcelon::GifLimits limits{1 << 16, 1 << 20};  // small, so each run stays fast
  if (frames.Open(parcelon::ReadBlock(path, layout.gif), limits) &&
      frames.CanvasSize().width() * int64_t(frames.CanvasSize().height()) <= (1 << 20)) {
    parcelon::CFrameComposer composer(frames.CanvasSize());
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < frames.Count(); ++i) composer.ShowFrame(i, frames.Decode(i));
    frames.Decode(frames.Count() / 2);
  }
  if (layout.sound.Present() && layout.trailer.soundKind == parcelon::kKindWave) {
    if (auto sound = parcelon::OpenWaveSound(path, layout.sound)) {
      char buffer[4096];
      while (sound->samples->read(buffer, sizeof buffer) > 0) {
      }
    }
  }
  parcelon::IsOpenableUrl(QString::fromUtf8(parcelon::ReadBlock(path, layout.url)));
  parcelon::ReadBlock(path, layout.message);
  parcelon::TextBoxRect(layout.trailer.constants,
                        parcelon::MessageWindowSize(layout.trailer, parcelon::ShowSize{240, 240}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile file(PackagePath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  file.write(reinterpret_cast<const char*>(data), qint64(size));
  file.close();
  if (auto layout = parcelon::ReadPackageLayout(PackagePath())) Exercise(PackagePath(), *layout);
  return 0;
}
