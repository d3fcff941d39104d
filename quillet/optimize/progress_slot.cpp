#include "quillet/optimize/progress_slot.h"

namespace optimize {

namespace {
// The one progress display of the process; the engine keeps no other state between calls.
IProgressSink*& Slot() {
  static IProgressSink* sink = nullptr;
  return sink;
}
}  // namespace

void SetProgressSlot(IProgressSink* sink) { Slot() = sink; }
IProgressSink* ProgressSlot() { return Slot(); }

void BeginStage(int textId, int range) {
  if (IProgressSink* s = Slot()) s->BeginStage(textId, range);
}

bool StepOrAbort() {
  IProgressSink* s = Slot();
  return s ? s->StepOrAbort() : false;
}

void CompleteStage() {
  if (IProgressSink* s = Slot()) s->CompleteStage();
}

}  // namespace optimize
