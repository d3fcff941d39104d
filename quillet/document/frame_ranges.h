#pragma once
// Frame numbers as users type them: from 1, as the editor's frame list numbers the frames,
// with -1 the last frame, -2 the one before it. A selection is numbers and ranges joined by
// commas: "2-5,7,-1", "-3--1", or "all". gifsicle's "#0" selections count from 0; they are
// refused by name rather than read one frame off.
#include "quillet/document/frame_edits.h"

#include <QString>
#include <vector>

namespace document {

// One frame number against `count` frames; false with `error` set.
bool ParseFrameNumber(const QString& text, int count, int& frame, QString* error);
// A selection; "all" gives the one range of every frame. False with `error` set.
bool ParseFrameRanges(const QString& text, int count, std::vector<FrameRange>& ranges, QString* error);
// "10" sets 10 hundredths, "+2" / "-2" add, "x0.5" (or "×0.5") scales. False with `error` set.
bool ParseDelayChange(const QString& text, DelayChange& change, QString* error);

}  // namespace document
