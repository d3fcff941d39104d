#pragma once
// The terminal filter (libs/text) for Qt's strings: text read from a file (a GIF comment, a
// frame's name) can carry escape sequences that move the cursor, retitle the window or
// worse, so every such field goes through the one filter before it is printed.
#include <QByteArray>
#include <QString>

namespace platform {

// text::PrintableText over the UTF-8 form: C0, DEL and C1 controls become '?'.
QString PrintableText(const QString& text);

// JSON text (as QJsonDocument writes it: C0 already escaped) with DEL and the C1 controls
// escaped as \u007f and \u0080..\u009f too: the same string for a JSON reader, nothing a
// terminal acts on.
QByteArray TerminalSafeJson(const QByteArray& json);

}  // namespace platform
