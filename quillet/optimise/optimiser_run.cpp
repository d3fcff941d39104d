/*
 * Allocates zero-filled buffers for an optimiser run and turns failures into recorded errors, so
 * callers need only check for false.
 */
#include "quillet/optimise/optimiser_run.h"

#include "libs/common/common_strings.h"
#include "quillet/base/messages.h"

#include <new>

namespace optimise {

namespace {
}

bool COptimiserRun::Allocate(std::vector<uint8_t>& buffer, size_t size, int location) {
  // Each call counts, failed ones too: with m_failAt at 2, the third call, counting from 0, takes
  // the out-of-memory path.
  const bool fail = m_allocations++ == m_failAt;
  try {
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

void COptimiserRun::RecordError(int id, int location) {
  SetErrorInfo(id, errloc::kModuleOptimiser, location, 0);
}

}  // namespace optimise
