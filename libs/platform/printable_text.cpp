/*
 * Filters text in its UTF-8 form, where a C1 control is the byte C2 followed by 80 to 9F.
 */
#include "libs/platform/printable_text.h"

#include "libs/text/printable_text.h"

#include <cstdio>

namespace platform {

QString PrintableText(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return QString::fromStdString(text::PrintableText(bytes.constData(), size_t(bytes.size())));
}

QByteArray TerminalSafeJson(const QByteArray& json) {
  QByteArray out;
  out.reserve(json.size());
  for (qsizetype i = 0; i < json.size(); ++i) {
    const auto c = static_cast<unsigned char>(json[i]);
    const bool c1 = c == 0xC2 && i + 1 < json.size() && static_cast<unsigned char>(json[i + 1]) < 0xA0 &&
                    static_cast<unsigned char>(json[i + 1]) >= 0x80;
    if (c == 0x7F || c1) {
      const unsigned code = c1 ? static_cast<unsigned char>(json[++i]) : c;
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace platform
