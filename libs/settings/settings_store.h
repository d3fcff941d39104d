#pragma once
// The per-user settings store as plain typed values, for code that has no use for the
// registry's shape (handles, buffer sizes, status codes): a binary value is read whole or
// not at all, and a write creates its key and is in the file when it returns. The settings
// of the editor keep the registry-shaped calls of registry.h, which they are written in.
#include <QByteArray>
#include <QString>
#include <optional>

namespace settings {

// Value `name` of key `keyPath` under the current user when it exists as binary data;
// nullopt when the key or the value is missing or holds another type.
std::optional<QByteArray> ReadBinarySetting(const QString& keyPath, const QString& name);
// Stores `bytes` as binary value `name` of `keyPath`, creating the key. False when the store
// could not be written; the problem handler below has then been told.
bool WriteBinarySetting(const QString& keyPath, const QString& name, const QByteArray& bytes);

// Tests point the store at a file of their own; empty: back to the default place.
// The in-memory copy is dropped, so the next open reads the file anew.
void SetRegistryFile(const QString& path);
QString RegistryFile();

// Told once per run, in one sentence naming the file, when the store could not be read
// (the defaults are then used) and once when it could not be written. The editor shows a
// box, the command line prints a line on standard error.
using StoreProblemHandler = void (*)(const QString& message);
void SetStoreProblemHandler(StoreProblemHandler handler);

}  // namespace settings
