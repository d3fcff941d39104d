#pragma once
// The optimiser: writes a smaller copy of the document to a file, never changing the
// document itself.
#include "quillet/document/save_options.h"
#include "quillet/optimize/optimization_presets.h"
#include "quillet/optimize/optimizer_options.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class CAGDoc;

namespace optimize {

// Runs every stage the presets ask for and writes the result to `path` (replaced only
// when the whole file was written). False on any failure or abort; the reason is recorded
// with SetErrorInfo (quillet::IDS_NO_FRAME_TO_OPTIMIZE no frame, common::kStrOutOfMemory out of memory or a failed
// write, quillet::IDS_OPERATION_ABORTED abort).
// Progress goes to the progress slot when one is registered. `personal`: the editor's
// comment, kept as a document save keeps it. `options`: choices beyond the editor's rules
// (the default is the editor's wizard).
bool OptimizeToFile(const CAGDoc& doc, const OptimizationPresets& presets, const QString& path,
                    const document::PersonalCommentOption& personal,
                    const OptimizerOptions& options = OptimizerOptions{});
// The same run with the file's bytes kept in memory: nothing is on disk until the caller
// decides to keep the result, so no temporary file can be left behind.
bool OptimizeToMemory(const CAGDoc& doc, const OptimizationPresets& presets,
                      const document::PersonalCommentOption& personal, QByteArray& out,
                      const OptimizerOptions& options = OptimizerOptions{});

// The document's size as a GIF file: its file's size when it is saved and unmodified,
// else the size of a quiet save to "~fdopti.89a" in a new private folder inside the
// temporary folder (both deleted after when `deleteAfter`), written with `options`. Low 32
// bits; 0 when it cannot be found out. The modified flag is left as it was.
uint32_t MeasureDocumentSize(CAGDoc& doc, bool deleteAfter, const document::DocSaveOptions& options);

}  // namespace optimize
