/*
 * Expands printf-style placeholders in one left-to-right pass: each is split into flags, width,
 * precision and type, takes the next argument, becomes a string and is padded into the output. The
 * argument's own variant decides how it is read, so a text given to %d is parsed as a number.
 */
#include "libs/common/format_text.h"

namespace common {
namespace {

QString Pad(QString text, int width, bool left, QChar fill) {
  // Width is a minimum: longer text is never cut.
  if (text.size() >= width) return text;
  QString padding(width - text.size(), fill);
  if (left) return text + QString(width - text.size(), QLatin1Char(' '));
  // Zeros go between sign and digits: -5 at width 4 gives -005, not 00-5.
  if (fill == QLatin1Char('0') && (text.startsWith(QLatin1Char('-')))) return QLatin1Char('-') + padding + text.mid(1);
  return padding + text;
}

}  // namespace

QString FormatText(const QString& format, MsgArgs args, size_t* consumed) {
  QString out;
  size_t next = 0;
  // Counts a placeholder even when the arguments have run out, so next can pass args.size(); the
  // clamp at the end corrects this for *consumed.
  auto take = [&]() -> const MsgArg* { return next < args.size() ? &args[next++] : (++next, nullptr); };
  for (qsizetype i = 0; i < format.size(); ++i) {
    QChar ch = format[i];
    if (ch != QLatin1Char('%') || i + 1 >= format.size()) {
      out += ch;
      continue;
    }
    qsizetype j = i + 1;
    if (format[j] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      i = j;
      continue;
    }
    bool left = false, zero = false;
    while (j < format.size() &&
           (format[j] == QLatin1Char('-') || format[j] == QLatin1Char('0') || format[j] == QLatin1Char('#') ||
            format[j] == QLatin1Char(' ') || format[j] == QLatin1Char('+'))) {
      if (format[j] == QLatin1Char('-')) left = true;
      if (format[j] == QLatin1Char('0')) zero = true;
      ++j;
    }
    int width = 0;
    while (j < format.size() && format[j].isDigit()) width = width * 10 + format[j++].digitValue();
    // -1 means no precision was given. A bare "." means 0, so "%.s" yields empty text; only %s
    // applies it.
    int precision = -1;
    if (j < format.size() && format[j] == QLatin1Char('.')) {
      precision = 0;
      ++j;
      while (j < format.size() && format[j].isDigit()) precision = precision * 10 + format[j++].digitValue();
    }
    while (j < format.size() && (format[j] == QLatin1Char('l') || format[j] == QLatin1Char('h'))) ++j;
    // The text ended inside a placeholder, as in "50%5": the tail is copied raw and takes no
    // argument.
    if (j >= format.size()) {
      out += format.mid(i);
      break;
    }
    QChar type = format[j];
    QString piece;
    const MsgArg* arg = nullptr;
    switch (type.unicode()) {
      case 's':
        arg = take();
        piece = arg ? arg->Text() : QString();
        if (precision >= 0) piece = piece.left(precision);
        break;
      case 'd':
      case 'i':
        arg = take();
        piece = QString::number(arg ? arg->Number() : 0);
        break;
      case 'u':
        arg = take();
        // Cut to 32 bits before widening, so -1 prints as 4294967295, with %lu too.
        piece = QString::number(arg ? uint64_t(uint32_t(arg->Number())) : 0);
        break;
      case 'x':
      case 'X':
        arg = take();
        piece = QString::number(arg ? uint64_t(uint32_t(arg->Number())) : 0, 16);
        if (type == QLatin1Char('X')) piece = piece.toUpper();
        break;
      case 'c':
        arg = take();
        piece = arg ? (arg->IsText() ? arg->Text().left(1) : QString(QChar(char16_t(arg->Number())))) : QString();
        break;
      default:  // not a placeholder we know: keep it as written
        out += format.mid(i, j - i + 1);
        i = j;
        continue;
    }
    // A '-' flag or %s overrides zero fill.
    out += Pad(piece, width, left, zero && !left && type != QLatin1Char('s') ? QLatin1Char('0') : QLatin1Char(' '));
    i = j;
  }
  if (consumed) *consumed = std::min(next, args.size());
  return out;
}

}  // namespace common
