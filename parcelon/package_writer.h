#pragma once
// Builds a self-playing package: the player template, then the GIF, the style file, the
// logo, the sound, the URL and the message, then the trailer. The package is written to a
// new file beside the output and put in place only when it is complete, so a failed build
// never leaves a partial package and never damages a file that was there.
#include "libs/files/file_error.h"
#include "parcelon/format/package_trailer.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace parcelon {

// What a package plays on: the player template it starts with. The Windows player
// (exe-win.qxe, a Win32 program) runs on any Windows 10 or 11 as it is; the Linux player
// (exe.qxe) on any x86-64 Linux desktop with X11.
enum class PackageTarget { Windows, Linux };

struct PackageJob {
  QString programFolder;  // with a trailing separator; holds exe.qxe, exe-win.qxe, logo.gif, msgfiles/
  PackageTarget target = PackageTarget::Linux;
  QString outputPath;
  QString gifPath;
  QString soundPath;       // empty: no sound
  QByteArray urlText;      // bytes as appended (UTF-8)
  QByteArray messageText;  // bytes as appended (UTF-8)
  int styleIndex = 0;      // 0: no style ("(None)")
  QString styleName;       // file name inside msgfiles/ when styleIndex != 0
  QString stylePath;       // where that style's file is; empty: msgfiles/ of programFolder
  // Called when the user declines to cut old data off the template copy.
  std::function<void()> onDeclined;
  // Whether an existing output may be replaced; empty: the file's access rights answer. The
  // superuser's writes are never refused, so tests stand in the answer an ordinary user gets.
  std::function<bool(const QString& path)> outputWritable;
};

// Style kind of a file name: 1 ".emf", 2 ".gif" (any case), 0 otherwise.
uint32_t StyleKindOfName(const QString& name);

// The player template for `target` in the program folder.
QString TemplatePath(const QString& programFolder, PackageTarget target = PackageTarget::Linux);
QString LogoPath(const QString& programFolder);
QString StyleFolder(const QString& programFolder);  // with a trailing separator

// `trailer` comes with the option fields filled; the writer fills the marker, the message
// fields and the four file entries. Done, or the failure: with the system's reason when
// writing the package itself failed, else empty (what stopped it was shown or refused).
files::FileResult WritePackage(const PackageJob& job, PackageTrailer& trailer);

}  // namespace parcelon
