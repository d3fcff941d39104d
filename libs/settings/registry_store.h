#pragma once
// The settings store's file format: one JSON object whose "HKEY_CURRENT_USER" member maps
// key paths to objects of values, each {"type": "binary"|"sz"|"dword", "data": base64}
// (strings also carry a readable "text" copy that is never read). Everything else in the
// file (other top-level members, values of a type we do not know) is kept as it was read and
// written back, so another program's or a newer version's entries survive a save.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <map>

namespace settings::store {

struct Value {
  QString name;  // as first written
  uint32_t type = 0;
  QByteArray data;
};

struct Key {
  QString name;                        // path as first written
  std::map<QString, Value> values;     // by lower-case name
  std::map<QString, QJsonValue> kept;  // unreadable values, by their name as read
};

struct Contents {
  std::map<QString, Key> keys;  // by normalised path
  QJsonObject otherMembers;     // top-level members other than the hive
};

// Lower case, no leading or trailing backslash.
QString NormaliseKeyPath(const QString& path);

// False when the bytes are not a store at all (not JSON, not an object); `out` is then
// empty. Duplicate keys or values: the last one wins.
bool ParseStore(const QByteArray& bytes, Contents& out);
QByteArray SerialiseStore(const Contents& contents);

}  // namespace settings::store
