#include "quillet/cli/optimize_batch.h"

#include "libs/common/format_thousands.h"

#if QUILLET_OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cli {

int DefaultJobs() { return std::max(1, int(std::thread::hardware_concurrency())); }

std::vector<BatchItem> RunInParallel(int count, int jobs, const std::function<BatchItem(int)>& work, Io& io,
                                     const std::vector<int>& startOrder) {
  std::vector<BatchItem> items(size_t(std::max(count, 0)));
  std::vector<char> done(items.size(), 0);
  std::mutex lock;
  std::condition_variable finished;
  std::atomic<int> next{0};
  const int threads = std::clamp(jobs, 1, std::max(count, 1));
  auto worker = [&] {
    // The quantiser (libimagequant) starts an OpenMP team of one thread a core at every
    // call, whose threads spin after each parallel part: beside other workers that is
    // cores times cores threads fighting for the machine. The batch is the parallel part.
#if QUILLET_OPENMP
    if (threads > 1) omp_set_num_threads(1);
#endif
    for (int n = next++; n < count; n = next++) {
      const int i = startOrder.size() == size_t(count) ? startOrder[size_t(n)] : n;
      BatchItem item = work(i);
      std::lock_guard guard(lock);
      items[size_t(i)] = std::move(item);
      done[size_t(i)] = 1;
      finished.notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  // This thread prints, in order: a slow file holds back only the lines after it.
  for (int printed = 0; printed < count; ++printed) {
    std::unique_lock wait(lock);
    finished.wait(wait, [&] { return done[size_t(printed)] != 0; });
    const QString line = items[size_t(printed)].line;
    wait.unlock();
    io.out << line << "\n";
    io.out.flush();
  }
  for (std::thread& t : pool) t.join();
  return items;
}

QString ThousandsText(uint64_t n) {
  QString digits = QString::number(n);
  FormatThousands(digits);
  return digits;
}

QString BatchTotalLine(const std::vector<BatchItem>& items) {
  uint64_t before = 0, after = 0;
  int failed = 0;
  for (const BatchItem& item : items) {
    before += item.before;
    after += item.after;
    failed += item.failed ? 1 : 0;
  }
  const double saved = before ? 100.0 * (double(before) - double(after)) / double(before) : 0.0;
  return QStringLiteral("%1 file%2, %3 failed: %4 -> %5 bytes (%6% saved)")
      .arg(items.size())
      .arg(items.size() == 1 ? "" : "s")
      .arg(failed)
      .arg(ThousandsText(before), ThousandsText(after))
      .arg(saved, 0, 'f', 1);
}

}  // namespace cli
