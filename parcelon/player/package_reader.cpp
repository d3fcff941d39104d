#include "parcelon/player/package_reader.h"

#include <QFile>

namespace parcelon {
namespace {

std::optional<PackageLayout> WithReason(std::optional<PackageLayout> layout, const std::string& reason, QString* why) {
  if (!layout && why) *why = QString::fromStdString(reason);
  return layout;
}

}  // namespace

PackageBytes OpenPackageFile(const QString& path) {
  return OpenPackageFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
}

std::optional<PackageLayout> ReadPackageLayout(const QString& path, QString* why) {
  std::string reason;
  return WithReason(ReadPackageLayout(OpenPackageFile(path), &reason), reason, why);
}

QByteArray ReadBlock(const QString& path, const BlockPlace& place) {
  const std::string bytes = ReadBlock(OpenPackageFile(path), place);
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace parcelon
