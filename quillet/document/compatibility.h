#pragma once
// Features of a document that other GIF readers may not support, reported before a save.
#include <functional>

class CAGDoc;
struct QuilletSettings;

struct CompatibilityProblems {
  bool localPalette = false;    // some images use a local palette
  bool previousState = false;   // some images use disposal 3, "to previous state"
  bool interlaced = false;
  bool userInput = false;       // some images wait for user input
  bool manyComments = false;    // the file would hold more than one comment block
  bool Any() const { return localPalette || previousState || interlaced || userInput || manyComments; }
};

CompatibilityProblems FindCompatibilityProblems(const CAGDoc& doc, const QuilletSettings& settings);

// Shows the report (the Compatibility Report dialog); true when the user chose Continue.
// The editor installs the dialog; without one the save goes on.
using CompatibilityReportRunner = std::function<bool(const CompatibilityProblems&)>;
void SetCompatibilityReportRunner(CompatibilityReportRunner runner);
bool RunCompatibilityReport(const CompatibilityProblems& problems);
