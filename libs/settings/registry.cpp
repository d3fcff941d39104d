#include "libs/settings/registry.h"

#include "libs/files/atomic_file.h"
#include "libs/files/read_file.h"
#include "libs/settings/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace platform {

struct RegKeyHandle {
  QString path;  // normalised: lower case, no leading/trailing backslash
  bool root = false;
};

namespace {

constexpr qint64 kMaxStoreBytes = 4 * 1024 * 1024;  // anything bigger is not ours

using settings::store::Key;
using settings::store::NormaliseKeyPath;
using settings::store::Value;

struct Store {
  bool loaded = false;
  bool dirty = false;
  // A file we could not read and could not copy aside (not a regular file, no permission to
  // read it, no room for the copy): it may hold the user's settings, so it is never
  // replaced, and `protectReason` says why.
  bool protectFile = false;
  QString protectReason;
  bool toldRead = false, toldWrite = false;  // each problem is reported once per run
  settings::store::Contents contents;
};

Store g_store;
QString g_fileOverride;
RegKeyHandle g_root{QString(), true};
settings::StoreProblemHandler g_problemHandler = nullptr;

QString Join(const HKEY root, const QString& sub) {
  QString base = root ? root->path : QString();
  QString s = NormaliseKeyPath(sub);
  if (base.isEmpty()) return s;
  return s.isEmpty() ? base : base + QLatin1Char('\\') + s;
}

QString DefaultFile() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || QDir::isRelativePath(config)) {
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) home = QDir::homePath();
    config = home + QStringLiteral("/.config");
  }
  return config + QStringLiteral("/quillet/registry.json");
}

void Tell(bool& told, const QString& message) {
  if (told) return;
  told = true;
  if (g_problemHandler) g_problemHandler(message);
}

// A store we could not read may hold another program's values: it is put aside as
// registry.json.N.bad with the first N not taken (an older copy is never overwritten)
// before anything is written. Returns the copy's name, empty when it could not be moved.
QString KeepAside(const QString& path) {
  for (int n = 1; n < 1000; ++n) {
    const QString copy = QStringLiteral("%1.%2.bad").arg(path).arg(n);
    if (files::MoveAsideExclusive(path, copy)) return copy;
    if (errno != EEXIST) return QString();
  }
  return QString();
}

void ReportUnreadable(const QString& path, const QString& reason, bool regular) {
  QString copy = regular ? KeepAside(path) : QString();
  g_store.protectFile = copy.isEmpty();
  g_store.protectReason =
      regular ? QStringLiteral("the unreadable file there could not be kept aside")
              : QStringLiteral("the file there could not be read (%1) and is kept as it is").arg(reason);
  QString message =
      QStringLiteral("The settings file '%1' could not be read (%2); the default settings are used.").arg(path, reason);
  if (!copy.isEmpty()) message += QStringLiteral(" The file was kept as '%1'.").arg(copy);
  Tell(g_store.toldRead, message);
}

void Load() {
  if (g_store.loaded) return;
  g_store.loaded = true;
  const QString path = settings::RegistryFile();
  files::FileRead read = files::ReadRegularFile(path, kMaxStoreBytes);
  if (read.failure == files::ReadFailure::kOpen && read.sysError == ENOENT) return;
  if (!read.Ok()) {
    // Only a file whose bytes we had in hand is known to be a regular file of settings we
    // may put aside; one we could not open (no permission) or that is not a regular file
    // (a FIFO would make the save wait for a reader for ever) is left as it is.
    const bool regular = read.failure == files::ReadFailure::kTooLarge || read.failure == files::ReadFailure::kRead;
    return ReportUnreadable(path, read.ErrorText(), regular);
  }
  if (read.bytes.isEmpty()) return;  // an empty file holds no settings; the next save fills it
  if (!settings::store::ParseStore(read.bytes, g_store.contents))
    ReportUnreadable(path, QStringLiteral("not a settings file"), true);
}

bool Save() {
  const QString path = settings::RegistryFile();
  QString error;
  bool ok = false;
  if (g_store.protectFile) {
    error = g_store.protectReason;
  } else {
    const QByteArray bytes = settings::store::SerialiseStore(g_store.contents);
    QDir().mkpath(QFileInfo(path).absolutePath());
    files::AtomicFile file(path);
    file.RequireRegularFile();
    ok = file.Open() && file.Write(bytes.constData(), size_t(bytes.size())) && file.Commit();
    if (!ok) error = file.ErrorText();
  }
  if (ok) {
    g_store.dirty = false;
  } else {
    Tell(g_store.toldWrite, QStringLiteral("The settings could not be saved to '%1': %2.").arg(path, error));
  }
  return ok;
}

LONG OpenOrCreate(HKEY root, const QString& subKey, bool create, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_HANDLE;
  *result = nullptr;
  if (!root) return ERROR_INVALID_HANDLE;
  Load();
  QString path = Join(root, subKey);
  auto it = g_store.contents.keys.find(path);
  if (it == g_store.contents.keys.end()) {
    if (!create) return ERROR_FILE_NOT_FOUND;
    QString name = root->path.isEmpty() ? subKey : root->path + QLatin1Char('\\') + subKey;
    while (name.startsWith(QLatin1Char('\\'))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\\'))) name.chop(1);
    g_store.contents.keys[path] = Key{name, {}, {}};
    g_store.dirty = true;
    if (disposition) *disposition = REG_CREATED_NEW_KEY;
  } else if (disposition) {
    *disposition = REG_OPENED_EXISTING_KEY;
  }
  *result = new RegKeyHandle{path, false};
  return ERROR_SUCCESS;
}

}  // namespace

HKEY RootCurrentUser() { return &g_root; }

LONG RegOpenKeyEx(HKEY root, const QString& subKey, DWORD, DWORD, HKEY* result) {
  return OpenOrCreate(root, subKey, false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY root, const QString& subKey, DWORD, DWORD, HKEY* result, DWORD* disposition) {
  return OpenOrCreate(root, subKey, true, result, disposition);
}

LONG RegQueryValueEx(HKEY key, const QString& name, DWORD* type, uint8_t* data, DWORD* size) {
  if (!key || key->root) return ERROR_INVALID_HANDLE;
  Load();
  auto k = g_store.contents.keys.find(key->path);
  if (k == g_store.contents.keys.end()) return ERROR_FILE_NOT_FOUND;
  auto v = k->second.values.find(name.toLower());
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& value = v->second;
  if (type) *type = value.type;
  const DWORD needed = DWORD(value.data.size());
  if (!size) return data ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
  if (data) {
    if (*size < needed) {
      *size = needed;
      return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.data.constData(), needed);
  }
  *size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const QString& name, DWORD type, const uint8_t* data, DWORD size) {
  if (!key || key->root) return ERROR_INVALID_HANDLE;
  Load();
  auto k = g_store.contents.keys.find(key->path);
  if (k == g_store.contents.keys.end()) return ERROR_FILE_NOT_FOUND;
  QByteArray bytes(reinterpret_cast<const char*>(data), data ? qsizetype(size) : 0);
  Value& value = k->second.values[name.toLower()];
  if (value.name.isEmpty()) value.name = name;
  value.type = type;
  value.data = bytes;
  g_store.dirty = true;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (!key || key->root) return ERROR_INVALID_HANDLE;
  std::unique_ptr<RegKeyHandle> owned(key);
  if (g_store.dirty && !Save()) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

}  // namespace platform

namespace settings {

void SetRegistryFile(const QString& path) {
  platform::g_fileOverride = path;
  platform::g_store = platform::Store{};
}

void SetStoreProblemHandler(StoreProblemHandler handler) { platform::g_problemHandler = handler; }

QString RegistryFile() {
  return platform::g_fileOverride.isEmpty() ? platform::DefaultFile() : platform::g_fileOverride;
}

}  // namespace settings
