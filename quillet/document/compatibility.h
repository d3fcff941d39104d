#pragma once
// Features of a document that other GIF readers may not support, reported before a save.

class CAGDoc;
namespace base {
struct QuilletSettings;
}

namespace document {

struct CompatibilityProblems {
  bool localPalette = false;   // some images use a local palette
  bool previousState = false;  // some images use disposal 3, "to previous state"
  bool interlaced = false;
  bool userInput = false;     // some images wait for user input
  bool manyComments = false;  // the file would hold more than one comment block
  bool Any() const { return localPalette || previousState || interlaced || userInput || manyComments; }
};

CompatibilityProblems FindCompatibilityProblems(const CAGDoc& doc, const base::QuilletSettings& settings);

}  // namespace document
