#pragma once
// A program folder made in a temporary directory: exe.qxe, exe-win.qxe, logo.gif, msgfiles/
// and inputs.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace parceltest {

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Distinct, recognisable contents so that an append in the wrong order shows.
inline QByteArray Filled(char c, int size) { return QByteArray(size, c); }

struct ProgramFolder {
  QTemporaryDir dir;
  QString folder;  // with a trailing separator
  QByteArray player = QByteArray(
                          "\x7f"
                          "ELF") +
                      Filled('P', 296);
  QByteArray windowsPlayer = QByteArray("MZ") + Filled('W', 398);  // 100 bytes more than the Linux one
  QByteArray logo = QByteArray("GIF89a") + Filled('L', 40);

  ProgramFolder() {
    folder = dir.path() + QLatin1Char('/');
    QDir(folder).mkdir(QStringLiteral("msgfiles"));
    WriteBytes(folder + QStringLiteral("exe.qxe"), player);
    WriteBytes(folder + QStringLiteral("exe-win.qxe"), windowsPlayer);
    WriteBytes(folder + QStringLiteral("logo.gif"), logo);
  }
  QString Path(const QString& name) const { return folder + name; }
  QString Put(const QString& name, const QByteArray& bytes) const {
    WriteBytes(Path(name), bytes);
    return Path(name);
  }
};

}  // namespace parceltest
