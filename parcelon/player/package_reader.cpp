/*
 * Wraps the standard-library package reader for callers with Qt strings; each layout or block
 * request makes its own PackageBytes from the path.
 */
#include "parcelon/player/package_reader.h"

#include <QFile>

namespace parcelon {
PackageBytes OpenPackageFile(const QString& path) {
  // encodeName gives the bytes the file system uses, so names outside ASCII still match.
  return OpenPackageFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
}

text::Expected<PackageLayout, QString> ReadPackageLayout(const QString& path) {
  text::Expected<PackageLayout, std::string> layout = ReadPackageLayout(OpenPackageFile(path));
  if (!layout) return text::Unexpected(QString::fromStdString(layout.error()));
  return std::move(*layout);
}

QByteArray ReadBlock(const QString& path, const BlockPlace& place) {
  const std::string bytes = ReadBlock(OpenPackageFile(path), place);
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace parcelon
