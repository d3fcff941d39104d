#pragma once
// The program-wide slot through which the optimiser reports its stages. The progress
// dialog registers itself while a run lasts; with the slot empty the engine runs silently
// and cannot be aborted.
namespace optimize {

class IProgressSink {
 public:
  virtual ~IProgressSink() = default;
  // Starts a stage: status text (string id, 0 for none), bar range; bar at 0, step 1.
  virtual void BeginStage(int textId, int range) = 0;
  // Advances the bar and lets messages through; true when the user aborted.
  virtual bool StepOrAbort() = 0;
  // Fills the bar.
  virtual void CompleteStage() = 0;
};

// nullptr empties the slot.
void SetProgressSlot(IProgressSink* sink);
IProgressSink* ProgressSlot();

// Forward to the registered sink; without one they do nothing and StepOrAbort is false.
void BeginStage(int textId, int range);
bool StepOrAbort();
void CompleteStage();

}  // namespace optimize
