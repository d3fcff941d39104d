/*
 * Hands out a run's zeroed buffers under a size cap and records failures under the optimiser's
 * module code, so callers need only pass on false.
 */
#include "quillet/optimize/optimizer_run.h"

#include "libs/common/common_strings.h"
#include "quillet/base/messages.h"
#include "quillet/resources/quillet_ids.h"

#include <new>

namespace optimize {

bool COptimizerRun::Allocate(std::vector<uint8_t>& buffer, size_t size, int location) {
  // Counts every call, refused ones too; exactly 2^28 bytes still passes, one more fails.
  const bool fail = m_allocations++ == m_failAt || size > kMaxBufferBytes;
  try {
    // Sends chosen and oversized requests down the same path as a real shortage.
    if (fail) throw std::bad_alloc();
    buffer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    buffer.clear();
    RecordNoMemory(location);
    return false;
  }
  return true;
}

void COptimizerRun::RecordNoMemory(int location) {
  base::SetErrorInfo(common::kStrOutOfMemory, errloc::kModuleOptimizer, location, 0);
}

void COptimizerRun::RecordWriteError(const QString& path, const QString& reason, int location) {
  base::SetErrorInfo(quillet::IDS_CANNOT_SAVE, errloc::kModuleOptimizer, location, 0, {path});
  base::AppendErrorReason(reason);
}

void COptimizerRun::RecordError(int id, int location) { base::SetErrorInfo(id, errloc::kModuleOptimizer, location, 0); }

}  // namespace optimize
