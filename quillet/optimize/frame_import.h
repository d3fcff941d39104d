#pragma once
// Frames read from files to be inserted into a document: a GIF's frames remapped into the
// document's global palette (nearest colour, transparent pixels kept transparent), or PNG
// files, one frame each, quantised to the global palette or each given a local palette of its
// own by the engine's quantiser. quillet-cli frames --insert and the editor's frame list both
// call this; the document's InsertFrames then adds the nodes as one undo step.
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

// One GIF, or one or more PNG files. Empty on success with `nodes` filled; else why not, and
// `nodes` stays empty. Frames must fit the document's screen.
QString ReadFramesToInsert(const CAGDoc& doc, const QStringList& files, PngColors pngColors,
                           std::vector<std::unique_ptr<CGifNode>>* nodes);

}  // namespace optimize
