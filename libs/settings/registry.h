#pragma once
// The per-user settings store, in the manner of the classic registry: keys named by
// backslash-separated paths (matched without regard to case), typed values (binary,
// string), buffer sizes honoured on reads. Only the current user's hive exists.
//
// The store is one JSON file, $XDG_CONFIG_HOME/quillet/registry.json (else
// ~/.config/quillet/registry.json), read on first use and written through the atomic-file
// writer whenever a key that was changed is closed. A file that cannot be read (not JSON,
// over 4 MiB) is kept beside it as registry.json.N.bad (the first free N, so an older copy
// is never overwritten) before a new one is written; one that cannot be opened (no
// permission) or is not a regular file (a FIFO, a device) is left as it is and never
// written, so the user's settings are never replaced by the defaults; members and values
// this program does not know are written back as they were read.
#include "libs/settings/settings_store.h"

#include <QString>
#include <cstdint>

namespace platform {

using LONG = long;
using DWORD = uint32_t;
struct RegKeyHandle;
using HKEY = RegKeyHandle*;

HKEY RootCurrentUser();
#define HKEY_CURRENT_USER (::platform::RootCurrentUser())

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_MORE_DATA = 234;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LONG RegOpenKeyEx(HKEY root, const QString& subKey, DWORD options, DWORD access, HKEY* result);
LONG RegCreateKeyEx(HKEY root, const QString& subKey, DWORD options, DWORD access, HKEY* result,
                    DWORD* disposition = nullptr);
// With data null, *size receives the size. A buffer smaller than the value gives
// ERROR_MORE_DATA with *size set to the size needed and nothing copied.
LONG RegQueryValueEx(HKEY key, const QString& name, DWORD* type, uint8_t* data, DWORD* size);
LONG RegSetValueEx(HKEY key, const QString& name, DWORD type, const uint8_t* data, DWORD size);
LONG RegCloseKey(HKEY key);

}  // namespace platform
