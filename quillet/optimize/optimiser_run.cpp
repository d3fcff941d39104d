/*
 * Allocates the optimiser's buffers and records its failures under one module code, with the
 * caller's location telling them apart.
 */
#include "quillet/optimize/optimiser_run.h"

#include "libs/common/common_strings.h"
#include "quillet/base/messages.h"
#include "quillet/resources/quillet_ids.h"

#include <new>

namespace optimise {

bool COptimiserRun::Allocate(std::vector<uint8_t>& buffer, size_t size, int location) {
  // The counter advances on refused calls too, so m_failAt picks out a single call.
  const bool fail = m_allocations++ == m_failAt || size > kMaxBufferBytes;
  try {
    // Thrown here so a refused size ends like a real shortage: buffer emptied, error recorded.
    if (fail) throw std::bad_alloc();
    buffer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    buffer.clear();
    RecordNoMemory(location);
    return false;
  }
  return true;
}

void COptimiserRun::RecordNoMemory(int location) {
  SetErrorInfo(common::kStrOutOfMemory, errloc::kModuleOptimiser, location, 0);
}

void COptimiserRun::RecordWriteError(const QString& path, const QString& reason, int location) {
  SetErrorInfo(quillet::IDS_CANNOT_SAVE, errloc::kModuleOptimiser, location, 0, {path});
  // Comes second because it adds to the error just set.
  AppendErrorReason(reason);
}

void COptimiserRun::RecordError(int id, int location) {
  SetErrorInfo(id, errloc::kModuleOptimiser, location, 0);
}

}  // namespace optimise
