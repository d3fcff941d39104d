#pragma once
// Frames of a document written as PNG files, frame-NNN.png, numbered from 1 as the editor
// numbers frames. quillet-cli export-frames and the editor's frame list both call this, so a
// file written from either is the same file.
#include "libs/text/expected.h"
#include "quillet/document/frame_edits.h"

#include <QString>
#include <optional>

class CAGDoc;

namespace optimize {

enum class FramePixels {
  kComposed,  // the frame as a viewer shows it on the whole screen, earlier frames beneath
  kRaw,       // the frame's own rectangle through its palette, transparent pixels clear
};

struct FramePngRequest {
  QString folder;  // made when it does not exist
  FramePixels pixels = FramePixels::kComposed;
  std::optional<document::FrameRange> frames = std::nullopt;  // the frames written (from 0); none: every frame
};

// Done, or why not (a file already there is left whole: each is written atomically). Files
// written before a failure stay.
text::Expected<void, QString> ExportFramesAsPng(const CAGDoc& doc, const FramePngRequest& request);

// The name frame `index` (from 0) gets among `frameCount` frames: at least three digits, more
// when the count needs them, so the names sort in frame order.
QString FramePngName(int index, int frameCount);

}  // namespace optimize
