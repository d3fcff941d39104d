#pragma once
// Builds a self-playing package: the player template, then the GIF, the style file, the
// logo, the sound, the URL and the message, then the trailer. The package is written to a
// new file beside the output and put in place only when it is complete, so a failed build
// never leaves a partial package and never damages a file that was there.
#include "parcelon/format/package_trailer.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace parcelon {

struct PackageJob {
  QString programFolder;   // with a trailing separator; holds exe.qxe, logo.gif, msgfiles/
  QString outputPath;
  QString gifPath;
  QString soundPath;       // empty: no sound
  QByteArray urlText;      // bytes as appended (UTF-8)
  QByteArray messageText;  // bytes as appended (UTF-8)
  int styleIndex = 0;      // 0: no style ("(None)")
  QString styleName;       // file name inside msgfiles/ when styleIndex != 0
  // Called when the user declines to cut old data off the template copy.
  std::function<void()> onDeclined;
};

// Style kind of a file name: 1 ".emf", 2 ".gif" (any case), 0 otherwise.
uint32_t StyleKindOfName(const QString& name);

QString TemplatePath(const QString& programFolder);
QString LogoPath(const QString& programFolder);
QString StyleFolder(const QString& programFolder);  // with a trailing separator

// `trailer` comes with the option fields filled; the writer fills the marker, the message
// fields and the four file entries. TRUE on success.
// `reason`: the system's reason when writing the package itself failed.
bool WritePackage(const PackageJob& job, PackageTrailer& trailer, QString* reason = nullptr);

// Whether an existing output may be replaced; the file's access rights answer by default.
// The superuser's writes are never refused, so tests stand in the answer an ordinary user
// gets. nullptr: the default.
using OutputWritableCheck = bool (*)(const QString& path);
void SetOutputWritableCheck(OutputWritableCheck check);

}  // namespace parcelon
