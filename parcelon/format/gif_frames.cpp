/*
 * Parses GIF data into a logical screen and its frames, one at a time through CGifFrameReader or
 * all together through ReadGifFrames. Both read the screen first and then call ReadFrame on the
 * same ByteReader, whose position carries over from block to block. The returned Step tells them
 * whether to keep the frame and whether to go on. Frame size and byte budget are tested before
 * pixel memory is taken.
 */
#include "parcelon/format/gif_frames.h"

#include <cstring>
#include <new>

namespace parcelon {
namespace {

constexpr uint8_t kImageSeparator = 0x2C;  // ','
constexpr uint8_t kExtension = 0x21;       // '!'
constexpr uint8_t kTrailer = 0x3B;         // ';'
constexpr uint8_t kGraphicControl = 0xF9;
// Counted on top of the pixels, so a long run of tiny frames uses up the budget too.
constexpr uint64_t kFrameOverhead = sizeof(GifFrame) + 64;  // bytes counted per frame

struct Screen {
  int width = 0, height = 0;
  uint8_t packed = 0, background = 0, aspect = 0;
};

// The length is checked once for the whole table, so a cut table fails before an entry is written.
// Callers pass 2 to 256 entries.
bool ReadColorTable(ByteReader& in, int entries, GifColorTable& table) {
  if (!in.Has(size_t(entries) * 3)) return false;
  for (int i = 0; i < entries; ++i) {
    table[size_t(i)] = {in.data[in.pos], in.data[in.pos + 1], in.data[in.pos + 2]};
    in.pos += 3;
  }
  return true;
}

bool ReadHeader(ByteReader& in, Screen& screen, GifColorTable* table) {
  // Six bytes of signature and seven of screen descriptor; the reads below rely on this check and
  // ignore their results.
  if (!in.Has(13) || std::memcmp(in.data, "GIF", 3) != 0) return false;
  if (std::memcmp(in.data + 3, "87a", 3) != 0 && std::memcmp(in.data + 3, "89a", 3) != 0) return false;
  in.pos = 6;
  uint16_t w = 0, h = 0;
  in.Word(w);
  in.Word(h);
  in.Byte(screen.packed);
  in.Byte(screen.background);
  in.Byte(screen.aspect);
  screen.width = w;
  screen.height = h;
  if (!(screen.packed & 0x80)) return true;
  // The low three bits n stand for 2^(n + 1) entries: 0 gives 2, 7 gives 256.
  const int entries = 2 << (screen.packed & 7);
  if (table) return ReadColorTable(in, entries, *table);
  // With a null `table` the colours are stepped over, but their bytes must still be there.
  if (!in.Has(size_t(entries) * 3)) return false;
  in.pos += size_t(entries) * 3;
  return true;
}

// Graphic control values for the frame that follows; the last extension wins.
void ReadGraphicControl(ByteReader& in, GifFrame& frame) {
  uint8_t length;
  // A block that is too short or cut off is not interpreted. The position then still stands on its
  // length byte, so SkipSubBlocks below starts with that block instead of the one after it.
  if (in.Has(1) && in.data[in.pos] >= 4 && in.Has(size_t(in.data[in.pos]) + 1)) {
    in.Byte(length);
    const uint8_t* p = in.data + in.pos;
    // A first byte of 0x09 gives transparent 1, userInput 0 and disposal 2.
    frame.transparent = p[0] & 1;
    frame.userInput = (p[0] >> 1) & 1;
    frame.disposal = (p[0] >> 2) & 7;
    frame.delay = uint16_t(p[1] | (p[2] << 8));
    frame.image.transparentIndex = frame.transparent ? p[3] : -1;
    in.pos += length;
  }
  SkipSubBlocks(in);
}

// Frame: keep it, more may follow. LastFrame: keep it, then stop. End: nothing to keep, stop.
enum class Step { Frame, LastFrame, End };

// Reads one image (descriptor, table, data) into `frame`; without `pixels` the data is
// skipped and only the frame's rectangle, table and control values are kept.
Step ReadImage(ByteReader& in, const GifScreen& gif, GifFrame& frame, uint64_t framePixels, uint64_t& budget,
               bool withPixels = true) {
  uint16_t left, top, w, h;
  uint8_t packed, minCodeSize;
  if (!in.Word(left) || !in.Word(top) || !in.Word(w) || !in.Word(h) || !in.Byte(packed)) return Step::End;
  GifImage& image = frame.image;
  image.left = left;
  image.top = top;
  image.width = w;
  image.height = h;
  image.interlaced = packed & 0x40;
  image.usesGlobalTable = !(packed & 0x80);
  if (image.usesGlobalTable) {
    image.colors = gif.globalTable;
    image.tableSize = gif.globalTableSize;
  } else {
    image.tableSize = 2 << (packed & 7);
    if (!ReadColorTable(in, image.tableSize, image.colors)) return Step::End;
  }
  const uint64_t pixels = uint64_t(w) * h;
  // A frame that is empty or over a limit ends the list; later frames are not tried.
  if (pixels == 0 || pixels > framePixels || pixels + kFrameOverhead > budget) return Step::End;
  if (!in.Byte(minCodeSize) || minCodeSize < 1 || minCodeSize > 8) return Step::End;
  // This path leaves the budget, frame.complete and colorsInUse untouched.
  if (!withPixels) return SkipSubBlocks(in) ? Step::Frame : Step::LastFrame;
  // The budget is the caller's variable, so ReadGifFrames adds up the cost over its frames.
  budget -= pixels + kFrameOverhead;
  try {
    image.pixels.assign(size_t(pixels), 0);
  } catch (const std::bad_alloc&) {  // memory that cannot be obtained ends the list
    return Step::End;
  }

  bool used[256] = {};
  LzwResult result = DecodeLzw(in, minCodeSize, {image.pixels.data(), w, h, image.interlaced, used});
  frame.complete = result == LzwResult::Complete;
  // Walks down from 256 to one past the highest index used: pixels with indices 0, 3 and 7 give 8,
  // not 3.
  image.colorsInUse = 256;
  while (image.colorsInUse > 0 && !used[image.colorsInUse - 1]) --image.colorsInUse;
  // Only running out of file stops the list. Other faults in the data leave `complete` false, and
  // reading goes on with the next block.
  return result == LzwResult::EndOfFile ? Step::LastFrame : Step::Frame;
}

// Skips to the next image and reads it; graphic control values gathered on the way.
Step ReadFrame(ByteReader& in, const GifScreen& gif, GifFrame& frame, uint64_t framePixels, uint64_t& budget,
               bool withPixels = true) {
  uint8_t b;
  while (in.Byte(b)) {
    // A zero byte where a block should start ends the list as the trailer does, unlike other junk.
    if (b == kTrailer || b == 0) return Step::End;
    if (b == kImageSeparator) return ReadImage(in, gif, frame, framePixels, budget, withPixels);
    if (b != kExtension) continue;  // junk between blocks is skipped byte by byte
    uint8_t label;
    if (!in.Byte(label)) return Step::End;
    // The values go straight into `frame` before its image is read, so ReadImage must not reset
    // the frame.
    if (label == kGraphicControl) ReadGraphicControl(in, frame);
    else SkipSubBlocks(in);
  }
  return Step::End;
}

// The logical screen and global table into `out`; `in` is left at the first block.
bool ReadScreen(ByteReader& in, GifScreen& out, const GifLimits& limits) {
  Screen screen;
  if (!in.data || !ReadHeader(in, screen, &out.globalTable)) return false;
  out.screenWidth = screen.width;
  out.screenHeight = screen.height;
  out.hasGlobalTable = screen.packed & 0x80;
  // Worked out even when the file has no global table, so hasGlobalTable has to be asked
  // separately.
  out.globalTableSize = 2 << (screen.packed & 7);
  out.background = screen.background;
  out.aspect = screen.aspect;
  // A screen with a zero side has product 0 and passes here; ReadGifFrames catches an oversized
  // canvas later through CanvasPixels.
  return uint64_t(screen.width) * uint64_t(screen.height) <= limits.screenPixels;
}

}  // namespace

bool CheckGifHeader(const uint8_t* data, size_t size) {
  ByteReader in{data, size, 0};
  Screen screen;
  return data && ReadHeader(in, screen, nullptr);
}

uint64_t CanvasPixels(const GifScreen& screen, const GifFrame& first) {
  if (screen.screenWidth > 0 && screen.screenHeight > 0)
    return uint64_t(screen.screenWidth) * uint64_t(screen.screenHeight);
  // With a zero side in the header, the first frame's right and bottom edges set the canvas: left
  // 10, width 30, top 5, height 20 give 40 × 25 = 1000.
  return uint64_t(first.image.left + first.image.width) * uint64_t(first.image.top + first.image.height);
}

uint64_t GifScreenPixels(const uint8_t* data, size_t size) {
  // Ten bytes reach to the end of the height field; 0 is the answer for shorter data or another
  // signature.
  if (!data || size < 10 || std::memcmp(data, "GIF", 3) != 0) return 0;
  return uint64_t(data[6] | (data[7] << 8)) * uint64_t(data[8] | (data[9] << 8));
}

bool CGifFrameReader::Open(const uint8_t* data, size_t size, const GifLimits& limits) {
  m_screen = GifScreen();
  // Keeps the pointer and not the bytes, so `data` must stay alive as long as the reader is used.
  m_in = {data, size, 0};
  m_limits = limits;
  m_ended = !ReadScreen(m_in, m_screen, limits);
  // The position just past the header and global table, where Rewind goes back to.
  m_firstBlock = m_in.pos;
  return !m_ended;
}

bool CGifFrameReader::Next(GifFrame& frame, bool withPixels) {
  frame = GifFrame();
  if (m_ended) return false;
  uint64_t budget = m_limits.decodedBytes;  // one frame at a time is held
  const Step step = ReadFrame(m_in, m_screen, frame, m_limits.framePixels, budget, withPixels);
  // LastFrame sets m_ended yet returns true, so that frame is delivered and the following call
  // fails.
  m_ended = step != Step::Frame;
  return step != Step::End;
}

void CGifFrameReader::Rewind() {
  m_in.pos = m_firstBlock;
  m_ended = m_in.data == nullptr;
}

bool ReadGifFrames(const uint8_t* data, size_t size, GifPicture& out, const GifLimits& limits) {
  out = GifPicture();
  ByteReader in{data, size, 0};
  if (!ReadScreen(in, out, limits)) return false;
  // One budget for the whole picture, since its frames are held together; Next starts a new one on
  // each call.
  uint64_t budget = limits.decodedBytes;
  for (;;) {
    GifFrame frame;
    Step step = ReadFrame(in, out, frame, limits.framePixels, budget);
    if (step == Step::End) break;
    try {
      out.frames.push_back(std::move(frame));
    } catch (const std::bad_alloc&) {
      break;
    }
    if (step == Step::LastFrame) break;
  }
  // The canvas is measured here because a screen with a zero side gets its size only from the
  // first frame. `out` can hold frames even when the result is false.
  return !out.frames.empty() && CanvasPixels(out, out.frames.front()) <= limits.screenPixels;
}

}  // namespace parcelon
