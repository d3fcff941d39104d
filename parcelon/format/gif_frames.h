#pragma once
// Parcelon's own bounded GIF reader, in plain C++ so both players and the packager share it:
// the packager checks and previews message-box styles with it, the players decode the
// animation (one frame at a time, as it is shown), the logo and GIF styles.
//
// Quirks, chosen on purpose (each has a fixture in the tests):
// - version must be exactly "87a" or "89a"; "89A" is not a GIF here;
// - LZW minimum code size 1..8; 0 or above 8 drops the frame and ends the list;
// - a full code table without a CLEAR is valid: no new entries, decoding goes on;
// - a code above the next free code, or a first code that needs a previous one, ends that
//   frame's pixels (the frame stays, pixels not reached stay 0);
// - data that ends early keeps the frame with the pixels read so far; the end of the file
//   also ends the list;
// - a zero-sized frame, or one above the pixel budget, ends the list;
// - a logical screen above the pixel budget is not read at all (a player would have to
//   hold a canvas of that size);
// - frames may reach outside the logical screen; they are kept whole and clipped when drawn;
// - several graphic control extensions before one frame: the last one counts; one whose
//   first sub-block is shorter than 4 bytes is ignored.
#include "parcelon/format/gif_lzw.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace parcelon {

struct GifRgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const GifRgb&) const = default;
};
using GifColorTable = std::array<GifRgb, 256>;

struct GifImage {
  int width = 0, height = 0, left = 0, top = 0;  // pixels, from the image descriptor
  std::vector<uint8_t> pixels;                   // width × height indices, rows top-down
  GifColorTable colors{};                        // local table, else a copy of the global one
  int tableSize = 0;                             // entries the file gave that table (2..256)
  int colorsInUse = 256;                         // highest used index + 1 (0: none used)
  bool usesGlobalTable = true;
  bool interlaced = false;
  int transparentIndex = -1;  // -1: none
};

struct GifFrame {
  GifImage image;
  // False when the image data was read with pixels and did not decode whole (it ended
  // early, held a bad code, or the file ended in it); the pixels read so far are kept.
  bool complete = true;
  bool transparent = false;
  uint16_t delay = 0;  // hundredths of a second
  bool userInput = false;
  int disposal = 0;  // 0..7
};

// The logical screen and global table.
struct GifScreen {
  int screenWidth = 0, screenHeight = 0;
  bool hasGlobalTable = false;
  int globalTableSize = 2;  // 2 << (packed & 7), also when no table is there
  uint8_t background = 0, aspect = 0;
  GifColorTable globalTable{};
};

// A whole GIF decoded: the screen and every frame that could be read, in file order.
struct GifPicture : GifScreen {
  std::vector<GifFrame> frames;
};

// Limits that keep a hostile file from taking the machine's memory.
constexpr uint64_t kMaxFramePixels = uint64_t(1) << 22;    // 4 Mpixels, 2048 × 2048: no style is larger
constexpr uint64_t kMaxDecodedBytes = uint64_t(64) << 20;  // all frames with their tables

struct GifLimits {
  uint64_t framePixels = kMaxFramePixels;    // one frame's rectangle
  uint64_t decodedBytes = kMaxDecodedBytes;  // what the frames held at once may take
  uint64_t screenPixels = kMaxFramePixels;   // the logical screen (a player's canvas)
};

bool CheckGifHeader(const uint8_t* data, size_t size);
// Width × height of the logical screen from the first 10 bytes; 0 when they are not a
// GIF signature.
uint64_t GifScreenPixels(const uint8_t* data, size_t size);

// Pixels of the canvas a player composes on: the logical screen, or the first frame's
// extent (its offset included) when the screen is given as 0.
uint64_t CanvasPixels(const GifScreen& screen, const GifFrame& first);

// Every frame within the limits into `out` (the budget counts all frames together); false
// when the bytes are not a GIF, its canvas is over the screen budget, or no frame was
// decoded.
bool ReadGifFrames(const uint8_t* data, size_t size, GifPicture& out, const GifLimits& limits = {});

// Frames one at a time, in file order, for a player that shows a frame as it decodes it and
// holds no more than one: the same reading as DecodeGifBuffer, with the pixel budget per
// frame. The bytes must stay alive while the reader is used.
class CGifFrameReader {
 public:
  // Reads the header; false when the bytes are not a GIF or its screen is over the budget.
  bool Open(const uint8_t* data, size_t size, const GifLimits& limits = {});
  // The logical screen and global table (no frames).
  const GifScreen& Screen() const { return m_screen; }
  // The next frame; without `withPixels` only its rectangle, table and control values are
  // read (the image data is skipped). False at the end of the list.
  bool Next(GifFrame& frame, bool withPixels = true);
  // Back to the first frame.
  void Rewind();

 private:
  GifScreen m_screen;
  ByteReader m_in;
  size_t m_firstBlock = 0;
  GifLimits m_limits;
  bool m_ended = true;
};
}  // namespace parcelon
