#pragma once
// Frame numbers as users type them: from 1, as the editor's frame list numbers the frames,
// with -1 the last frame, -2 the one before it. A selection is numbers and ranges joined by
// commas: "2-5,7,-1", "-3--1", or "all". gifsicle's "#0" selections count from 0; they are
// refused by name rather than read one frame off.
#include "libs/text/expected.h"
#include "quillet/document/frame_edits.h"

#include <QString>
#include <vector>

namespace document {

// Each gives what the text says, or why it cannot be read.
// One frame number against `count` frames, as a frame number from 0.
text::Expected<int, QString> ParseFrameNumber(const QString& text, int count);
// A selection; "all" gives the one range of every frame.
text::Expected<std::vector<FrameRange>, QString> ParseFrameRanges(const QString& text, int count);
// "10" sets 10 hundredths, "+2" / "-2" add, "x0.5" (or "×0.5") scales.
text::Expected<DelayChange, QString> ParseDelayChange(const QString& text);

}  // namespace document
