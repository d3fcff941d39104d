/*
 * Wraps the open, query, set and close calls in two functions, each of which holds its key handle
 * only for the length of one call. Reading asks for type and size before it fetches the bytes.
 */
#include "libs/settings/settings_store.h"

#include "libs/settings/registry.h"

namespace settings {

// Written against the registry-shaped calls of the stand-in layer.
using namespace platform;

std::optional<QByteArray> ReadBinarySetting(const QString& keyPath, const QString& name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<QByteArray> value;
  DWORD type = 0, size = 0;
  // The null buffer asks for type and size alone; another type leaves the result empty.
  if (RegQueryValueEx(key, name, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
    QByteArray bytes(qsizetype(size), '\0');
    if (RegQueryValueEx(key, name, &type, reinterpret_cast<uint8_t*>(bytes.data()), &size) == ERROR_SUCCESS)
      value = bytes;
  }
  RegCloseKey(key);
  return value;
}

bool WriteBinarySetting(const QString& keyPath, const QString& name, const QByteArray& bytes) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, keyPath, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return false;
  const bool set = RegSetValueEx(key, name, REG_BINARY, reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 DWORD(bytes.size())) == ERROR_SUCCESS;
  // The close comes first in the expression, so the handle is released even when the set failed.
  return RegCloseKey(key) == ERROR_SUCCESS && set;
}

}  // namespace settings
