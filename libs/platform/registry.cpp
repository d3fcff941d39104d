/*
 * Emulates a small registry in memory, backed by a JSON file. Opening, reading or setting first
 * calls Load, which reads the file once; changes touch only g_store and set its dirty flag, and
 * RegCloseKey writes them out through Save. A handle holds a normalised path rather than a pointer
 * into the store, so each read or write looks its key up again. The store is shared by the whole
 * process and has no locking.
 */
#include "libs/platform/registry.h"

#include "libs/platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace platform {

// OpenOrCreate allocates these and RegCloseKey deletes them. The root handle is a static object,
// so it must never be deleted.
struct RegKeyHandle {
  QString path;  // normalised: lower case, no leading/trailing backslash
  bool root = false;
};

namespace {

constexpr qint64 kMaxStoreBytes = 4 * 1024 * 1024;  // anything bigger is not ours

struct Value {
  QString name;  // as first written
  DWORD type = REG_BINARY;
  QByteArray data;
};

struct Key {
  QString name;                       // path as first written
  std::map<QString, Value> values;    // by lower-case name
};

struct Store {
  bool loaded = false;
  bool dirty = false;
  bool keepAside = false;  // the file on disk could not be parsed
  std::map<QString, Key> keys;  // by normalised path
};

Store g_store;
QString g_fileOverride;
RegKeyHandle g_root{QString(), true};

// Makes paths comparable: "\Software\App\" becomes "software\app". Only the outer backslashes go;
// doubled ones inside stay.
QString Normalise(const QString& path) {
  QString p = path;
  while (p.startsWith(QLatin1Char('\\'))) p.remove(0, 1);
  while (p.endsWith(QLatin1Char('\\'))) p.chop(1);
  return p.toLower();
}

// Gives the lookup path of a key under a handle: "software" with "App\" gives "software\app". An
// empty sub-path means the handle's own key.
QString Join(const HKEY root, const QString& sub) {
  QString base = root ? root->path : QString();
  QString s = Normalise(sub);
  if (base.isEmpty()) return s;
  return s.isEmpty() ? base : base + QLatin1Char('\\') + s;
}

QString DefaultFile() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative value counts as unset, since the file would otherwise move with the working
  // directory.
  if (config.isEmpty() || QDir::isRelativePath(config)) {
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) home = QDir::homePath();
    config = home + QStringLiteral("/.config");
  }
  return config + QStringLiteral("/quillet/registry.json");
}

void Load() {
  if (g_store.loaded) return;
  g_store = Store{};
  // Set before the file is read, so a missing or unreadable file counts as an empty store and is
  // not tried again until SetRegistryFile resets it.
  g_store.loaded = true;
  QFile file(RegistryFile());
  QFileInfo info(file);
  if (!info.exists()) return;
  if (!info.isFile() || info.size() > kMaxStoreBytes || !file.open(QIODevice::ReadOnly)) return;
  QByteArray bytes = file.read(kMaxStoreBytes + 1);
  if (bytes.isEmpty()) return;
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) {
    g_store.keepAside = true;
    return;
  }
  QJsonObject keys = doc.object().value(QStringLiteral("HKEY_CURRENT_USER")).toObject();
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    Key& key = g_store.keys[Normalise(it.key())];  // duplicates: the last one wins
    key.name = it.key();
    QJsonObject values = it.value().toObject();
    for (auto v = values.begin(); v != values.end(); ++v) {
      QJsonObject o = v.value().toObject();
      QString typeName = o.value(QStringLiteral("type")).toString();
      QByteArray data;
      // The strict decoder runs first because plain fromBase64 skips invalid characters instead of
      // reporting them.
      if (!QByteArray::fromBase64Encoding(o.value(QStringLiteral("data")).toString().toLatin1(),
                                          QByteArray::AbortOnBase64DecodingErrors)
               .decoded.isNull()) {
        data = QByteArray::fromBase64(o.value(QStringLiteral("data")).toString().toLatin1());
      } else {
        continue;  // malformed data: treat the value as absent
      }
      DWORD type = typeName == QLatin1String("sz") ? REG_SZ : typeName == QLatin1String("dword") ? REG_DWORD
                 : typeName == QLatin1String("binary") ? REG_BINARY : 0;
      // 0 stands for a type name that is not one of the three above.
      if (type == 0) continue;
      key.values[v.key().toLower()] = Value{v.key(), type, data};
    }
  }
}

// Writes the whole store, not just the changed key. Keys and values go out in their first-written
// spelling; Load rebuilds the lower-case lookup names from them.
bool Save() {
  QJsonObject keys;
  for (const auto& [norm, key] : g_store.keys) {
    QJsonObject values;
    for (const auto& [lower, value] : key.values) {
      QJsonObject o;
      o.insert(QStringLiteral("type"), value.type == REG_SZ ? QStringLiteral("sz")
                                       : value.type == REG_DWORD ? QStringLiteral("dword")
                                                                 : QStringLiteral("binary"));
      o.insert(QStringLiteral("data"), QString::fromLatin1(value.data.toBase64()));
      // A readable copy for people looking at the file. Load uses only "data", so editing "text"
      // changes nothing.
      if (value.type == REG_SZ) o.insert(QStringLiteral("text"), QString::fromUtf8(value.data).remove(QChar(0)));
      values.insert(value.name, o);
    }
    keys.insert(key.name, values);
  }
  QJsonObject rootObject;
  rootObject.insert(QStringLiteral("HKEY_CURRENT_USER"), keys);
  QByteArray bytes = QJsonDocument(rootObject).toJson(QJsonDocument::Indented);
  const QString path = RegistryFile();
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (g_store.keepAside) {
    // Never overwrite what we could not read: another program's values may be in it.
    QFile::remove(path + QStringLiteral(".bad"));
    // QFile::rename refuses to replace an existing file, which is why an older .bad file is
    // removed first.
    QFile::rename(path, path + QStringLiteral(".bad"));
    g_store.keepAside = false;
  }
  bool ok = WriteFileAtomically(path, bytes.constData(), size_t(bytes.size()));
  // After a failed write the flag stays set, so the next RegCloseKey tries again.
  if (ok) g_store.dirty = false;
  return ok;
}

// Shared body of open and create. Creating "A\B" adds that single key and no entry for "A". On
// success the caller owns the new handle and must pass it to RegCloseKey, which is also what puts
// a created key on disk.
LONG OpenOrCreate(HKEY root, const QString& subKey, bool create, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_HANDLE;
  *result = nullptr;
  if (!root) return ERROR_INVALID_HANDLE;
  Load();
  QString path = Join(root, subKey);
  auto it = g_store.keys.find(path);
  if (it == g_store.keys.end()) {
    if (!create) return ERROR_FILE_NOT_FOUND;
    // The stored name keeps the caller's spelling of the sub-key; the part from the handle is
    // already lower case.
    QString name = root->path.isEmpty() ? subKey : root->path + QLatin1Char('\\') + subKey;
    while (name.startsWith(QLatin1Char('\\'))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\\'))) name.chop(1);
    g_store.keys[path] = Key{name, {}};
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

// The options and access arguments are ignored, so a key opened for reading can also be written.
LONG RegOpenKeyEx(HKEY root, const QString& subKey, DWORD, DWORD, HKEY* result) {
  return OpenOrCreate(root, subKey, false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY root, const QString& subKey, DWORD, DWORD, HKEY* result, DWORD* disposition) {
  return OpenOrCreate(root, subKey, true, result, disposition);
}

LONG RegQueryValueEx(HKEY key, const QString& name, DWORD* type, uint8_t* data, DWORD* size) {
  if (!key || key->root) return ERROR_INVALID_HANDLE;
  Load();
  auto k = g_store.keys.find(key->path);
  if (k == g_store.keys.end()) return ERROR_FILE_NOT_FOUND;
  auto v = k->second.values.find(name.toLower());
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& value = v->second;
  // Filled in before the size checks, so the type is known even when the buffer turns out too
  // small.
  if (type) *type = value.type;
  const DWORD needed = DWORD(value.data.size());
  // Leaving out size is allowed only without a buffer, as a test that the value exists.
  if (!size) return data ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
  if (data) {
    // For a 10-byte value and *size of 4, the caller gets ERROR_MORE_DATA and *size becomes 10,
    // ready for a second call.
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
  auto k = g_store.keys.find(key->path);
  if (k == g_store.keys.end()) return ERROR_FILE_NOT_FOUND;
  // Bytes are copied as given, with no terminator added to strings. Null data stores an empty
  // value whatever size says.
  QByteArray bytes(reinterpret_cast<const char*>(data), data ? qsizetype(size) : 0);
  Value& value = k->second.values[name.toLower()];
  // Overwriting a value keeps the spelling of its name from the first write.
  if (value.name.isEmpty()) value.name = name;
  value.type = type;
  value.data = bytes;
  g_store.dirty = true;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (!key || key->root) return ERROR_INVALID_HANDLE;
  // Takes ownership before saving, so the handle is gone even when ERROR_ACCESS_DENIED is returned
  // and must not be used or closed again.
  std::unique_ptr<RegKeyHandle> owned(key);
  // The dirty flag covers the whole store, so closing one key also writes changes made through
  // handles still open.
  if (g_store.dirty && !Save()) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

void SetRegistryFile(const QString& path) {
  g_fileOverride = path;
  // Changes not yet saved are lost. Handles still open keep their paths and look them up in the
  // newly loaded store.
  g_store = Store{};
}

QString RegistryFile() { return g_fileOverride.isEmpty() ? DefaultFile() : g_fileOverride; }

}  // namespace platform
