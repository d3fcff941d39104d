/*
 * Turns typed frame numbers, selections and delay changes into the zero-based values the frame
 * commands take, or into a message that says what is wrong. The two frame parsers first refuse
 * text with a '#', then pass their numbers through Resolve, which checks them against the frame
 * count and handles counting from the end. ParseDelayChange stands apart and needs no frame count.
 */
#include "quillet/document/frame_ranges.h"

#include <QRegularExpression>
#include <cmath>

namespace document {

namespace {

const QString kForm =
    QStringLiteral("frames are numbered from 1 as the editor shows them, -1 is the last (e.g. 2-5,7,-1)");

// 1..count, or -1..-count from the end, to a frame number from 0.
text::Expected<int, QString> Resolve(long long n, int count, const QString& text) {
  if (n == 0) return text::Unexpected(QStringLiteral("no frame 0 in '%1': %2").arg(text, kForm));
  // The check is made on the long long, so a huge number is refused before it could be cut down to
  // an int.
  if (n > count || n < -count)
    return text::Unexpected(
        QStringLiteral("no frame %1 in '%2': the file has %3 frame(s)").arg(n).arg(text).arg(count));
  // With 8 frames, 3 gives 2, -1 gives 7 and -8 gives 0.
  return n > 0 ? int(n - 1) : int(count + n);
}

// Why a selection counted from 0 is refused; empty when `text` is none.
QString ZeroBasedRefusal(const QString& text) {
  if (!text.contains(QLatin1Char('#'))) return {};
  return QStringLiteral("'%1' is a selection counted from 0 (#0, #2-5); %2").arg(text, kForm);
}

}  // namespace

text::Expected<int, QString> ParseFrameNumber(const QString& text, int count) {
  if (QString refusal = ZeroBasedRefusal(text); !refusal.isEmpty()) return text::Unexpected(refusal);
  bool ok = false;
  const long long n = text.trimmed().toLongLong(&ok);
  if (!ok) return text::Unexpected(QStringLiteral("'%1' is not a frame number: %2").arg(text, kForm));
  return Resolve(n, count, text);
}

text::Expected<std::vector<FrameRange>, QString> ParseFrameRanges(const QString& text, int count) {
  if (QString refusal = ZeroBasedRefusal(text); !refusal.isEmpty()) return text::Unexpected(refusal);
  std::vector<FrameRange> ranges;
  if (text.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
    // Without this check an empty file would yield the invalid range 0 to -1.
    if (count < 1) return text::Unexpected(QStringLiteral("the file has no frames"));
    ranges.push_back({0, count - 1});
    return ranges;
  }
  // A minus sign after the first number is the separator, and a further one belongs to the second
  // number: "-3--1" splits into -3 and -1. An empty item, as in "2,,5", does not match.
  static const QRegularExpression kItem(QStringLiteral("^\\s*(-?\\d+)(?:\\s*-\\s*(-?\\d+))?\\s*$"));
  const QStringList items = text.split(QLatin1Char(','));
  for (const QString& item : items) {
    const QRegularExpressionMatch m = kItem.match(item);
    if (!m.hasMatch()) return text::Unexpected(QStringLiteral("'%1' is not a frame selection: %2").arg(text, kForm));
    const text::Expected<int, QString> first = Resolve(m.captured(1).toLongLong(), count, text);
    if (!first) return text::Unexpected(first.error());
    const text::Expected<int, QString> last =
        m.hasCaptured(2) ? Resolve(m.captured(2).toLongLong(), count, text) : first;
    if (!last) return text::Unexpected(last.error());
    // The ends can be compared only once resolved, as either may count from the end. With 8 frames
    // "5--1" is 4 to 7, while "-1-5" is 7 to 4 and is refused.
    if (*last < *first)
      return text::Unexpected(QStringLiteral("'%1' in '%2' runs backwards").arg(item.trimmed(), text));
    ranges.push_back({*first, *last});
  }
  return ranges;
}

text::Expected<DelayChange, QString> ParseDelayChange(const QString& text) {
  const QString t = text.trimmed();
  const text::Unexpected<QString> refusal(
      QStringLiteral("'%1' is not a delay: give hundredths of a second (10), an amount to add (+2, -2) or a "
                     "factor (x0.5)")
          .arg(text));
  if (t.isEmpty()) return refusal;
  bool ok = false;
  if (t.front() == QLatin1Char('x') || t.front() == QLatin1Char('X') || t.front() == QChar(0x00D7)) {
    const double f = t.mid(1).toDouble(&ok);
    if (!ok || !std::isfinite(f) || f < 0) return refusal;
    return DelayChange{DelayChange::kScale, 0, f};
  }
  // The sign alone picks the kind, so "+5" adds 5 where "5" sets it.
  const bool relative = t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-');
  const long long v = t.toLongLong(&ok);
  if (!ok || v < -65535 || v > 65535 || (!relative && v < 0)) return refusal;
  return DelayChange{relative ? DelayChange::kAdd : DelayChange::kSet, int(v), 1.0};
}

}  // namespace document
