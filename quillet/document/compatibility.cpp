#include "quillet/document/compatibility.h"

#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"

namespace document {

CompatibilityProblems FindCompatibilityProblems(const CAGDoc& doc, const base::QuilletSettings& settings) {
  CompatibilityProblems p;
  int comments = 0;
  bool personal = false;
  for (int i = 1; i <= doc.GetNodeCount(); ++i) {
    const CGifNode* node = doc.GetNode(i);
    if (node->IsComment()) {
      ++comments;
      personal = personal || node->IsPersonalComment();
      continue;
    }
    p.localPalette = p.localPalette || node->GetLocalPalette() != nullptr;
    p.previousState = p.previousState || node->GetDisposal() == 3;
    p.interlaced = p.interlaced || node->IsInterlaced();
    p.userInput = p.userInput || node->GetUserInput();
  }
  // One ordinary comment plus the personal comment the save will add makes two.
  p.manyComments = comments > 1 || (comments == 1 && !personal && settings.WritePersonalComment());
  if (settings.OptimizeAfterSave()) p.localPalette = false;  // the optimiser takes care of them
  return p;
}

}  // namespace document
