#pragma once
// The figures of an optimisation's result: sizes and download times before and after.
#include <QString>
#include <cstdint>

namespace optimize {

struct ResultFigures {
  QString sizeBefore, sizeAfter, saving, percentage;  // "10,000 Bytes", "25%", or "Not available."
  QString timeBefore, timeAfter, timeSaved;           // "0 Mins 3 Secs", or "Not available."
  bool larger = false;                                // after > before: nothing to save
};

// Seconds at 28.8 kbit/s, 10 bits per byte.
int DownloadSeconds(uint32_t bytes);

// A size before of 0 means it could not be measured.
ResultFigures ComputeResultFigures(uint32_t before, uint32_t after);

}  // namespace optimize
