/*
 * Converts between the store's JSON bytes and an in-memory map of keys and values. Parsing sorts
 * the entries into decoded values and verbatim leftovers, and serialising merges both back under
 * the hive member. Lookups use lower-cased names, while the spelling read from the file travels
 * along for writing.
 */
#include "libs/settings/registry_store.h"

#include <QJsonDocument>

namespace settings::store {
namespace {

const QString kHive = QStringLiteral("HKEY_CURRENT_USER");
constexpr uint32_t kSz = 1, kBinary = 3, kDword = 4;  // the registry's type codes

// Returns 0 for an unknown name, which ParseValue takes as unreadable. The match is
// case-sensitive, so "SZ" is unknown.
uint32_t TypeOfName(const QString& name) {
  if (name == QLatin1String("sz")) return kSz;
  if (name == QLatin1String("dword")) return kDword;
  if (name == QLatin1String("binary")) return kBinary;
  return 0;
}

// Codes other than 1 and 4 fall through to "binary"; ParseStore itself only stores 1, 3 and 4.
QString NameOfType(uint32_t type) {
  return type == kSz ? QStringLiteral("sz") : type == kDword ? QStringLiteral("dword") : QStringLiteral("binary");
}

// False for a value we cannot read (unknown type, malformed data): it is kept verbatim.
bool ParseValue(const QJsonValue& json, Value& out) {
  const QJsonObject o = json.toObject();
  out.type = TypeOfName(o.value(QStringLiteral("type")).toString());
  const auto decoded = QByteArray::fromBase64Encoding(o.value(QStringLiteral("data")).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  // The isString test is needed because a missing or non-string "data" turns into an empty string,
  // which decodes without error to zero bytes.
  if (out.type == 0 || !decoded || !o.value(QStringLiteral("data")).isString()) return false;
  out.data = decoded.decoded;
  return true;
}

}  // namespace

QString NormaliseKeyPath(const QString& path) {
  QString p = path;
  while (p.startsWith(QLatin1Char('\\'))) p.remove(0, 1);
  while (p.endsWith(QLatin1Char('\\'))) p.chop(1);
  return p.toLower();
}

bool ParseStore(const QByteArray& bytes, Contents& out) {
  out = Contents{};
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
  QJsonObject root = doc.object();
  const QJsonObject keys = root.value(kHive).toObject();
  root.remove(kHive);
  out.otherMembers = root;
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    // Paths that differ only in case or outer backslashes share one entry: their values merge, and
    // the one visited last names the key.
    Key& key = out.keys[NormaliseKeyPath(it.key())];
    key.name = it.key();
    const QJsonObject values = it.value().toObject();
    for (auto v = values.begin(); v != values.end(); ++v) {
      Value value;
      value.name = v.key();
      if (ParseValue(v.value(), value)) key.values[v.key().toLower()] = value;
      else key.kept[v.key()] = v.value();
    }
  }
  return true;
}

QByteArray SerialiseStore(const Contents& contents) {
  QJsonObject keys;
  for (const auto& [norm, key] : contents.keys) {
    // Kept entries go in first, and one is dropped when a readable value has the same name in
    // another case.
    QJsonObject values;
    for (const auto& [name, json] : key.kept)
      if (!key.values.count(name.toLower())) values.insert(name, json);
    for (const auto& [lower, value] : key.values) {
      QJsonObject o;
      o.insert(QStringLiteral("type"), NameOfType(value.type));
      o.insert(QStringLiteral("data"), QString::fromLatin1(value.data.toBase64()));
      if (value.type == kSz) o.insert(QStringLiteral("text"), QString::fromUtf8(value.data).remove(QChar(0)));
      values.insert(value.name, o);
    }
    keys.insert(key.name, values);
  }
  QJsonObject root = contents.otherMembers;
  // Inserted last, so the hive built here replaces a member of that name in otherMembers.
  root.insert(kHive, keys);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace settings::store
