#pragma once
// Parcelon's own GIF reader, used only for message-box styles: to check that an imported
// ".gif" really is one, and to draw the first frame in the style preview. The animation that
// goes into a package is copied byte for byte and never decoded.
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
// - frames may reach outside the logical screen; they are kept whole and clipped when drawn;
// - several graphic control extensions before one frame: the last one counts; one whose
//   first sub-block is shorter than 4 bytes is ignored.
#include "parcelon/gif_lzw.h"
#include "libs/imaging/cpalette.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace parcelon {

struct GifRgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const GifRgb&) const = default;
};
using GifColourTable = std::array<GifRgb, 256>;

struct GifImage {
  int width = 0, height = 0, left = 0, top = 0;  // pixels, from the image descriptor
  std::vector<uint8_t> pixels;                   // width × height indices, rows top-down
  GifColourTable colours{};                      // local table, else a copy of the global one
  int tableSize = 0;                             // entries the file gave that table (2..256)
  int coloursInUse = 256;                        // highest used index + 1 (0: none used)
  bool usesGlobalTable = true;
  bool interlaced = false;
  int transparentIndex = -1;                     // -1: none
};

struct GifFrame {
  GifImage image;
  bool transparent = false;
  uint16_t delay = 0;  // hundredths of a second
  bool userInput = false;
  int disposal = 0;    // 0..7
};

struct DecodedGif {
  int screenWidth = 0, screenHeight = 0;
  bool hasGlobalTable = false;
  int globalTableSize = 2;  // 2 << (packed & 7), also when no table is there
  uint8_t background = 0, aspect = 0;
  GifColourTable globalTable{};
  std::vector<GifFrame> frames;          // file order
  std::vector<uint8_t> firstFrameDib;    // packed bitmap of frames[0]
  platform::CPalette globalPalette;      // globalTableSize entries
  platform::CPalette drawingPalette;     // the one to draw the first frame with
  bool hasTransparentColour = false;
  uint32_t transparentColour = 0;        // 0x02BBGGRR, palette-relative
};

// Limits that keep a hostile file from taking the machine's memory.
constexpr size_t kMaxGifFileBytes = size_t(64) << 20;
constexpr uint64_t kMaxFramePixels = uint64_t(1) << 22;   // 4 Mpixels, 2048 × 2048: no style is larger
constexpr uint64_t kMaxDecodedBytes = uint64_t(64) << 20;   // all frames with their tables

bool CheckGifHeader(const uint8_t* data, size_t size);
bool CheckGifHeader(const QString& path);

struct GifLimits {
  uint64_t framePixels = kMaxFramePixels;
  uint64_t decodedBytes = kMaxDecodedBytes;
};

// TRUE when at least one frame was decoded and the first one prepared; on failure `out` is
// left released.
bool DecodeGifBuffer(const uint8_t* data, size_t size, DecodedGif& out, const GifLimits& limits = {});
bool DecodeGifFile(const QString& path, DecodedGif& out);

// Frames one at a time, in file order, for a player that shows a frame as it decodes it and
// holds no more than one: the same reading as DecodeGifBuffer, with the pixel budget per
// frame. The bytes must stay alive while the reader is used.
class CGifFrameReader {
 public:
  // Reads the header; false when the bytes are not a GIF.
  bool Open(const uint8_t* data, size_t size, const GifLimits& limits = {});
  // The logical screen and global table (no frames).
  const DecodedGif& Screen() const { return m_screen; }
  // The next frame; without `withPixels` only its rectangle, table and control values are
  // read (the image data is skipped). False at the end of the list.
  bool Next(GifFrame& frame, bool withPixels = true);
  // Back to the first frame.
  void Rewind();

 private:
  DecodedGif m_screen;
  ByteReader m_in;
  size_t m_firstBlock = 0;
  GifLimits m_limits;
  bool m_ended = true;
};
void ReleaseDecodedGif(DecodedGif& gif);

}  // namespace parcelon
