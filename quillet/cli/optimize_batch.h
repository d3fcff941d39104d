#pragma once
// Running one piece of work per file of a batch on several threads, in one process: small
// files do not pay the program's start-up each. The lines come out in the files' order.
#include "quillet/cli/cli.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cli {

// One file's part of a batch: its line (without the newline), whether it failed, and its
// sizes for the total.
struct BatchItem {
  QString line;
  bool failed = false;
  uint64_t before = 0, after = 0;
};

// The number of threads a batch uses when none is asked for: one per processor.
int DefaultJobs();

// Runs `work(i)` for i = 0 .. count-1 on `jobs` threads (1 .. count of them) and prints each
// item's line on io.out as soon as it and every item before it are done. `work` runs on the
// worker threads: it must touch nothing another item's work touches. The items start in
// the order of `startOrder` (a permutation of 0 .. count-1; empty: 0, 1, ...): the longest
// first, the threads end together. Returns the items.
std::vector<BatchItem> RunInParallel(int count, int jobs, const std::function<BatchItem(int)>& work, Io& io,
                                     const std::vector<int>& startOrder = {});

// A byte count with thousands separators.
QString ThousandsText(uint64_t n);

// "N files, M failed: BEFORE -> AFTER bytes (P% saved)" for the items; failed files count
// in neither size.
QString BatchTotalLine(const std::vector<BatchItem>& items);

}  // namespace cli
