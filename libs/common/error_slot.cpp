#include "libs/common/error_slot.h"

namespace common {
namespace {
// One slot per thread: quillet-cli optimises a batch's files on several threads at once,
// and each failure's reason belongs to the file of its own thread.
thread_local DllErrorInfo g_slot;
}  // namespace

void c32SetDLLErrInfo(const QString& text, int id, int flag, int module, int location, int detail) {
  g_slot = DllErrorInfo{text, id, flag, module, location, detail, true};
}
// Refers to the live slot, so a later store or clear shows through it.
const DllErrorInfo& c32GetDLLErrInfo() { return g_slot; }
void c32ClearDLLErrInfo() { g_slot = DllErrorInfo{}; }

}  // namespace common
