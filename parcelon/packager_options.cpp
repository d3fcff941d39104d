#include "parcelon/packager_options.h"

#include "libs/common/format_thousands.h"
#include "libs/platform/strings.h"
#include "parcelon/package_writer.h"
#include "parcelon/parcelon_strings.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace parcelon {
namespace {
uint64_t SizeOf(const QString& path) {
  if (path.isEmpty()) return 0;
  QFileInfo info(path);
  return info.isFile() ? uint64_t(info.size()) : 0;  // a missing file counts 0
}
}  // namespace

bool EndsWithNoCase(const QString& path, const char* extension) {
  return path.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

uint32_t SoundKindOfPath(const QString& path) {
  if (EndsWithNoCase(path, ".mid")) return kKindMidi;
  if (EndsWithNoCase(path, ".wav")) return kKindWave;
  return 0;
}

// Integer division cuts the height down: at 96 pixels per inch, 96 × 14 / 72 gives 18.
// PointSizeOfHeight rounds instead, so 18 becomes 13.5 and then 14 again.
LOGFONTA DefaultMessageFont(int dpiX) {
  LOGFONTA font;
  font.lfHeight = dpiX * kDefaultPointSize / 72;
  font.lfWeight = kDefaultFontWeight;
  SetFaceName(font, "Arial", 5);
  return font;
}

int PointSizeOfHeight(int height, int dpiY) {
  if (dpiY <= 0) dpiY = 96;
  return int(std::lround(std::abs(height) * 72.0 / dpiY));
}

uint32_t PositionCodeOfEntry(int entry) { return entry <= 0 || entry > 9 ? kPositionRandom : uint32_t(entry - 1); }

// The number is parsed as 64 bits and compared before it is narrowed to int, so a huge entry fails
// instead of wrapping. On failure *value keeps its old content.
bool ParseRangedInt(const QString& text, int low, int high, int* value) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok);
  if (!ok || v < low || v > high) return false;
  if (value) *value = int(v);
  return true;
}

QString FindFile(const QString& path, const QString& programFolder) {
  if (path.isEmpty()) return {};
  QFileInfo info(path);
  if (info.isAbsolute()) return info.isFile() ? path : QString();
  // The folder is joined to the path as plain text, so programFolder must end with a separator.
  for (const QString& folder : {QDir::currentPath() + QLatin1Char('/'), programFolder}) {
    QFileInfo candidate(folder + path);
    if (candidate.isFile()) return candidate.absoluteFilePath();
  }
  return {};
}

QString ResolveTypedPath(const QString& typed, const QString& startFolder, bool mustExist) {
  if (typed.isEmpty()) return typed;
  const QString full = platform::AbsolutePath(typed, startFolder);
  if (QFileInfo(typed).isAbsolute() || !mustExist || QFileInfo(full).isFile()) return full;
  return typed;
}

uint64_t EstimatePackageSize(const SizeInputs& in) {
  uint64_t total =
      SizeOf(TemplatePath(in.programFolder, in.target)) + SizeOf(in.gifPath) + SizeOf(in.soundPath) + kTrailerSize;
  if (in.standalone) total += SizeOf(LogoPath(in.programFolder));
  total += in.urlBytes + in.messageBytes;
  if (!in.stylePath.isEmpty()) total += SizeOf(in.stylePath);
  return total;
}

QString SizeLabelText(uint64_t bytes) {
  QString digits = QString::number(bytes);
  FormatThousands(digits);
  return digits + platform::LoadString(IDS_BYTES);
}

}  // namespace parcelon
