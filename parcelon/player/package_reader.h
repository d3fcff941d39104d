#pragma once
// The package reader of parcelon/format with Qt's types, for the Linux player: the layout
// of the file at a path, and one block's bytes.
#include "parcelon/format/package_reader.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace parcelon {

// The trailer of the file at `path`, laid out, or the reason the file is not a package that
// can be shown.
text::Expected<PackageLayout, QString> ReadPackageLayout(const QString& path);

// The bytes of one block, or empty when the file cannot be read there.
QByteArray ReadBlock(const QString& path, const BlockPlace& place);

// The file at `path` for the reader (the name in the system's encoding).
PackageBytes OpenPackageFile(const QString& path);

}  // namespace parcelon
