#include "quillet/document/frame_ranges.h"

#include <QRegularExpression>
#include <cmath>

namespace document {

namespace {

const QString kForm =
    QStringLiteral("frames are numbered from 1 as the editor shows them, -1 is the last (e.g. 2-5,7,-1)");

// 1..count, or -1..-count from the end, to a frame number from 0.
bool Resolve(long long n, int count, int& frame, const QString& text, QString* error) {
  if (n == 0) {
    *error = QStringLiteral("no frame 0 in '%1': %2").arg(text, kForm);
    return false;
  }
  if (n > count || n < -count) {
    *error = QStringLiteral("no frame %1 in '%2': the file has %3 frame(s)").arg(n).arg(text).arg(count);
    return false;
  }
  frame = n > 0 ? int(n - 1) : int(count + n);
  return true;
}

bool RefuseZeroBased(const QString& text, QString* error) {
  if (!text.contains(QLatin1Char('#'))) return false;
  *error = QStringLiteral("'%1' is a selection counted from 0 (#0, #2-5); %2").arg(text, kForm);
  return true;
}

}  // namespace

bool ParseFrameNumber(const QString& text, int count, int& frame, QString* error) {
  if (RefuseZeroBased(text, error)) return false;
  bool ok = false;
  const long long n = text.trimmed().toLongLong(&ok);
  if (!ok) {
    *error = QStringLiteral("'%1' is not a frame number: %2").arg(text, kForm);
    return false;
  }
  return Resolve(n, count, frame, text, error);
}

bool ParseFrameRanges(const QString& text, int count, std::vector<FrameRange>& ranges, QString* error) {
  ranges.clear();
  if (RefuseZeroBased(text, error)) return false;
  if (text.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
    if (count < 1) {
      *error = QStringLiteral("the file has no frames");
      return false;
    }
    ranges.push_back({0, count - 1});
    return true;
  }
  static const QRegularExpression kItem(QStringLiteral("^\\s*(-?\\d+)(?:\\s*-\\s*(-?\\d+))?\\s*$"));
  const QStringList items = text.split(QLatin1Char(','));
  for (const QString& item : items) {
    const QRegularExpressionMatch m = kItem.match(item);
    if (!m.hasMatch()) {
      *error = QStringLiteral("'%1' is not a frame selection: %2").arg(text, kForm);
      return false;
    }
    FrameRange r;
    if (!Resolve(m.captured(1).toLongLong(), count, r.first, text, error)) return false;
    r.last = r.first;
    if (m.hasCaptured(2) && !Resolve(m.captured(2).toLongLong(), count, r.last, text, error)) return false;
    if (r.last < r.first) {
      *error = QStringLiteral("'%1' in '%2' runs backwards").arg(item.trimmed(), text);
      return false;
    }
    ranges.push_back(r);
  }
  return true;
}

bool ParseDelayChange(const QString& text, DelayChange& change, QString* error) {
  const QString t = text.trimmed();
  auto refuse = [&] {
    *error = QStringLiteral(
                 "'%1' is not a delay: give hundredths of a second (10), an amount to add (+2, -2) or a "
                 "factor (x0.5)")
                 .arg(text);
    return false;
  };
  if (t.isEmpty()) return refuse();
  bool ok = false;
  if (t.front() == QLatin1Char('x') || t.front() == QLatin1Char('X') || t.front() == QChar(0x00D7)) {
    const double f = t.mid(1).toDouble(&ok);
    if (!ok || !std::isfinite(f) || f < 0) return refuse();
    change = {DelayChange::kScale, 0, f};
    return true;
  }
  const bool relative = t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-');
  const long long v = t.toLongLong(&ok);
  if (!ok || v < -65535 || v > 65535 || (!relative && v < 0)) return refuse();
  change = {relative ? DelayChange::kAdd : DelayChange::kSet, int(v), 1.0};
  return true;
}

}  // namespace document
