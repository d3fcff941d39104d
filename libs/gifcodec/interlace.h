#pragma once
// The order in which a GIF stores an image's rows: top to bottom, or for an interlaced image
// the four passes (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
namespace gifcodec {

// Calls row(y) for each row of an image `height` rows high in file order; stops and answers
// false as soon as row(y) does.
template <typename RowFn>
bool ForEachFileRow(int height, bool interlaced, RowFn&& row) {
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  const int passes = interlaced ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = interlaced ? kStart[pass] : 0;
    const int step = interlaced ? kStep[pass] : 1;
    for (int y = start; y < height; y += step)
      if (!row(y)) return false;
  }
  return true;
}

}  // namespace gifcodec
