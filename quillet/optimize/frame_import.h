#pragma once
// Frames read from files to be inserted into a document: a GIF's frames remapped into the
// document's global palette (nearest colour, transparent pixels kept transparent), or PNG
// files, one frame each, quantised to the global palette or each given a local palette of its
// own by the engine's quantiser. quillet-cli frames --insert and the editor's frame list both
// call this; the document's InsertFrames then adds the nodes as one undo step.
#include "libs/text/expected.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CAGDoc;
class CGifNode;

namespace optimize {

enum class PngColors {
  kGlobal,  // every PNG mapped to the document's global palette
  kLocal,   // every PNG quantised to a local palette of its own
};

using FrameNodes = std::vector<std::unique_ptr<CGifNode>>;

// The frames of one GIF, or of one or more PNG files, or why not. Frames must fit the
// document's screen.
text::Expected<FrameNodes, QString> ReadFramesToInsert(const CAGDoc& doc, const QStringList& files,
                                                       PngColors pngColors);

}  // namespace optimize
