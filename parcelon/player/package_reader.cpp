#include "parcelon/player/package_reader.h"

#include <QFile>

namespace parcelon {
namespace {

constexpr uint32_t kMaxLoopCount = 65535;
constexpr uint32_t kLastPositionCode = 9;
constexpr uint32_t kMinBoxSide = 50, kMaxBoxSide = 1000;

// A file entry is either absent (present 0, size 0) or present with a kind in `kinds` and
// a size in 1..limit.
bool EntryIsValid(uint32_t present, uint32_t kind, uint32_t size, std::initializer_list<uint32_t> kinds, uint32_t limit) {
  if (!present) return size == 0;
  bool known = false;
  for (uint32_t k : kinds) known = known || k == kind;
  return known && size > 0 && size <= limit;
}

QString CheckFields(const PackageTrailer& t) {
  if (!HasTrailerMarker(t)) return QStringLiteral("No animation is appended to this program.");
  if (!t.gifPresent || t.gifKind != kKindGif || t.gifSize == 0) return QStringLiteral("The package holds no animation.");
  if (t.gifSize > kMaxAnimationBytes) return QStringLiteral("The animation is too large to be shown.");
  if (!EntryIsValid(t.stylePresent, t.styleKind, t.styleSize, {kKindEmf, kKindGif}, kMaxStyleBytes) ||
      !EntryIsValid(t.logoPresent, t.logoKind, t.logoSize, {kKindGif}, kMaxLogoBytes) ||
      !EntryIsValid(t.soundPresent, t.soundKind, t.soundSize, {kKindWave, kKindMidi}, 0xFFFFFFFFu))
    return QStringLiteral("The package's list of appended files is damaged.");
  if (t.firstPosition > kLastPositionCode || t.lastPosition > kLastPositionCode || (!t.infiniteLoop && t.loopCount > kMaxLoopCount))
    return QStringLiteral("The package's playback options are damaged.");
  if (t.messageLength > kMaxTextBytes || (t.urlEnabled && t.urlLength > kMaxTextBytes))
    return QStringLiteral("The package's message or web address is damaged.");
  const bool message = t.messagePresent && t.messageLength > 0;
  const auto side = [](uint32_t v) { return v >= kMinBoxSide && v <= kMaxBoxSide; };
  if (message && !t.defaultSize && !(side(t.width) && side(t.height)))
    return QStringLiteral("The package's message box size is damaged.");
  return {};
}

}  // namespace

std::optional<PackageLayout> LayoutOfPackage(const PackageTrailer& t, uint64_t fileSize, QString* why) {
  QString problem = CheckFields(t);
  if (problem.isEmpty() && !TrailerFits(t, fileSize))
    problem = QStringLiteral("The package is damaged or truncated: its parts do not fit the file.");
  if (!problem.isEmpty()) {
    if (why) *why = problem;
    return std::nullopt;
  }
  PackageLayout layout;
  layout.trailer = t;
  layout.fileSize = fileSize;
  // The blocks sit in front of the trailer in writing order: GIF, style, logo, sound, URL,
  // message. The message length counts even when "message present" says 0, as it does when
  // the old data of a template is cut off.
  uint64_t at = fileSize - AppendedBytes(t);
  auto take = [&at](BlockPlace& place, uint32_t size) {
    place = {at, size};
    at += size;
  };
  take(layout.gif, t.gifSize);
  take(layout.style, t.styleSize);
  take(layout.logo, t.logoSize);
  take(layout.sound, t.soundSize);
  take(layout.url, t.urlEnabled ? t.urlLength : 0);
  take(layout.message, t.messageLength);
  if (!t.messagePresent) layout.message.size = 0;
  return layout;
}

std::optional<PackageLayout> ReadPackageLayout(const QString& path, QString* why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (why) *why = QStringLiteral("The program cannot read its own file.");
    return std::nullopt;
  }
  const qint64 size = file.size();
  PackageTrailer t;
  if (size < qint64(kTrailerSize) || !file.seek(size - qint64(kTrailerSize)) ||
      file.read(reinterpret_cast<char*>(&t), qint64(kTrailerSize)) != qint64(kTrailerSize)) {
    if (why) *why = QStringLiteral("No animation is appended to this program.");
    return std::nullopt;
  }
  return LayoutOfPackage(t, uint64_t(size), why);
}

QByteArray ReadBlock(const QString& path, const BlockPlace& place) {
  if (!place.Present()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(place.offset))) return {};
  QByteArray bytes = file.read(qint64(place.size));
  return bytes.size() == qint64(place.size) ? bytes : QByteArray();
}

}  // namespace parcelon
