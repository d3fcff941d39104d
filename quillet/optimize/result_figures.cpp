/*
 * Turns two byte counts into the texts of a result display: sizes, modem download times and what
 * was saved. ComputeResultFigures does the arithmetic and takes its wording from the message
 * resources, with the "not available" text wherever a figure has no meaning.
 */
#include "quillet/optimize/result_figures.h"

#include "libs/common/format_thousands.h"
#include "quillet/base/messages.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace optimize {

namespace {

QString Size(uint32_t bytes) {
  QString digits = QString::number(bytes);
  FormatThousands(digits);
  return digits + base::LoadMessageText(IDS_BYTES);
}

QString Time(int minutes, int seconds) {
  return common::FormatText(base::LoadMessageText(IDS_MINS_SECS), {minutes, seconds});
}

}  // namespace

// The product needs 64 bits, since bytes * 10 passes 32 bits above 429,496,729; fractions are
// dropped, so 10,000 bytes give 3 seconds.
int DownloadSeconds(uint32_t bytes) { return int(uint64_t(bytes) * 10 / 28800); }

ResultFigures ComputeResultFigures(uint32_t before, uint32_t after) {
  const QString na = base::LoadMessageText(IDS_NOT_AVAILABLE);
  ResultFigures r;
  r.larger = after > before;
  r.sizeBefore = before ? Size(before) : na;
  r.sizeAfter = Size(after);
  const int secondsBefore = DownloadSeconds(before), secondsAfter = DownloadSeconds(after);
  r.timeBefore = before ? Time(secondsBefore / 60, secondsBefore % 60) : na;
  r.timeAfter = Time(secondsAfter / 60, secondsAfter % 60);
  if (before != 0 && before >= after) {
    r.saving = Size(before - after);
    r.percentage = QString::number(int(double(before - after) / double(before) * 100.0)) + QStringLiteral("%");
    // Subtracting the displayed parts keeps the three times consistent: 1:05 less 0:50 gives 1 and
    // -45, which the borrow makes 0:15.
    int minutes = secondsBefore / 60 - secondsAfter / 60;
    int seconds = secondsBefore % 60 - secondsAfter % 60;
    if (seconds < 0) {  // borrow a minute
      seconds += 60;
      --minutes;
    }
    r.timeSaved = Time(minutes, seconds);
  } else {
    r.saving = r.percentage = r.timeSaved = na;
  }
  return r;
}

}  // namespace optimize
