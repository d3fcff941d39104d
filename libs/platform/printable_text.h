#pragma once
// What a program may print to a terminal: text read from a file (a GIF comment, a package's
// message, a font name) can carry escape sequences that move the cursor, retitle the window
// or worse, so every such field goes through this one filter before it is printed.
#include <QByteArray>
#include <QString>
#include <string>

namespace platform {

// The text as it can be printed: control characters (C0, DEL, the C1 range of UTF-8) become
// '?', invalid UTF-8 bytes too; everything else is kept.
std::string PrintableText(const char* data, size_t size);
QString PrintableText(const QString& text);

// JSON text (as QJsonDocument writes it: C0 already escaped) with DEL and the C1 controls
// escaped as \u007f and \u0080..\u009f too: the same string for a JSON reader, nothing a
// terminal acts on.
QByteArray TerminalSafeJson(const QByteArray& json);

}  // namespace platform
