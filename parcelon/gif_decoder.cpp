#include "parcelon/gif_decoder.h"

#include "parcelon/dib.h"
#include "parcelon/gif_lzw.h"
#include "libs/files/read_file.h"

#include <QFile>

#include <cstring>
#include <new>

namespace parcelon {
namespace {

constexpr uint8_t kImageSeparator = 0x2C;  // ','
constexpr uint8_t kExtension = 0x21;       // '!'
constexpr uint8_t kTrailer = 0x3B;         // ';'
constexpr uint8_t kGraphicControl = 0xF9;
constexpr uint64_t kFrameOverhead = sizeof(GifFrame) + 64;  // bytes counted per frame

struct Screen {
  int width = 0, height = 0;
  uint8_t packed = 0, background = 0, aspect = 0;
};

bool ReadColourTable(ByteReader& in, int entries, GifColourTable& table) {
  if (!in.Has(size_t(entries) * 3)) return false;
  for (int i = 0; i < entries; ++i) {
    table[size_t(i)] = {in.data[in.pos], in.data[in.pos + 1], in.data[in.pos + 2]};
    in.pos += 3;
  }
  return true;
}

bool ReadHeader(ByteReader& in, Screen& screen, GifColourTable* table) {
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
  const int entries = 2 << (screen.packed & 7);
  if (table) return ReadColourTable(in, entries, *table);
  if (!in.Has(size_t(entries) * 3)) return false;
  in.pos += size_t(entries) * 3;
  return true;
}

// Graphic control values for the frame that follows; the last extension wins.
void ReadGraphicControl(ByteReader& in, GifFrame& frame) {
  uint8_t length;
  if (in.Has(1) && in.data[in.pos] >= 4 && in.Has(size_t(in.data[in.pos]) + 1)) {
    in.Byte(length);
    const uint8_t* p = in.data + in.pos;
    frame.transparent = p[0] & 1;
    frame.userInput = (p[0] >> 1) & 1;
    frame.disposal = (p[0] >> 2) & 7;
    frame.delay = uint16_t(p[1] | (p[2] << 8));
    frame.image.transparentIndex = frame.transparent ? p[3] : -1;
    in.pos += length;
  }
  SkipSubBlocks(in);
}

enum class Step { Frame, LastFrame, End };

// Reads one image (descriptor, table, data) into `frame`; without `pixels` the data is
// skipped and only the frame's rectangle, table and control values are kept.
Step ReadImage(ByteReader& in, const DecodedGif& gif, GifFrame& frame, uint64_t framePixels, uint64_t& budget,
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
    image.colours = gif.globalTable;
    image.tableSize = gif.globalTableSize;
  } else {
    image.tableSize = 2 << (packed & 7);
    if (!ReadColourTable(in, image.tableSize, image.colours)) return Step::End;
  }
  const uint64_t pixels = uint64_t(w) * h;
  if (pixels == 0 || pixels > framePixels || pixels + kFrameOverhead > budget) return Step::End;
  if (!in.Byte(minCodeSize) || minCodeSize < 1 || minCodeSize > 8) return Step::End;
  if (!withPixels) return SkipSubBlocks(in) ? Step::Frame : Step::LastFrame;
  budget -= pixels + kFrameOverhead;
  try {
    image.pixels.assign(size_t(pixels), 0);
  } catch (const std::bad_alloc&) {  // memory that cannot be obtained ends the list
    return Step::End;
  }

  bool used[256] = {};
  LzwResult result = DecodeLzw(in, minCodeSize, {image.pixels.data(), w, h, image.interlaced, used});
  image.coloursInUse = 256;
  while (image.coloursInUse > 0 && !used[image.coloursInUse - 1]) --image.coloursInUse;
  return result == LzwResult::EndOfFile ? Step::LastFrame : Step::Frame;
}

// Skips to the next image and reads it; graphic control values gathered on the way.
Step ReadFrame(ByteReader& in, const DecodedGif& gif, GifFrame& frame, uint64_t framePixels, uint64_t& budget,
               bool withPixels = true) {
  uint8_t b;
  while (in.Byte(b)) {
    if (b == kTrailer || b == 0) return Step::End;
    if (b == kImageSeparator) return ReadImage(in, gif, frame, framePixels, budget, withPixels);
    if (b != kExtension) continue;  // junk between blocks is skipped byte by byte
    uint8_t label;
    if (!in.Byte(label)) return Step::End;
    if (label == kGraphicControl) ReadGraphicControl(in, frame);
    else SkipSubBlocks(in);
  }
  return Step::End;
}

bool PrepareFirstFrame(DecodedGif& gif) {
  const GifFrame& first = gif.frames.front();
  gif.firstFrameDib = FrameToDib(first);
  if (gif.firstFrameDib.empty()) return false;
  gif.drawingPalette = first.image.usesGlobalTable ? gif.globalPalette : PaletteFromDib(gif.firstFrameDib);
  if (!gif.drawingPalette.IsValid()) return false;
  if (first.image.transparentIndex >= 0) {
    const GifRgb& c = first.image.colours[size_t(first.image.transparentIndex)];
    gif.hasTransparentColour = true;
    gif.transparentColour = 0x02000000u | platform::RGB(c.red, c.green, c.blue);
  }
  return true;
}

// A regular, non-empty file of a size we are willing to hold.
bool ReadSmallFile(const QString& path, size_t limit, QByteArray& bytes) {
  platform::FileRead read = platform::ReadRegularFile(path, int64_t(limit));
  if (!read.Ok() || read.bytes.isEmpty()) return false;
  bytes = std::move(read.bytes);
  return true;
}

// The logical screen and global table into `out`; `in` is left at the first block.
bool ReadScreen(ByteReader& in, DecodedGif& out) {
  Screen screen;
  if (!in.data || !ReadHeader(in, screen, &out.globalTable)) return false;
  out.screenWidth = screen.width;
  out.screenHeight = screen.height;
  out.hasGlobalTable = screen.packed & 0x80;
  out.globalTableSize = 2 << (screen.packed & 7);
  out.background = screen.background;
  out.aspect = screen.aspect;
  return true;
}

}  // namespace

bool CheckGifHeader(const uint8_t* data, size_t size) {
  ByteReader in{data, size, 0};
  Screen screen;
  return data && ReadHeader(in, screen, nullptr);
}

bool CheckGifHeader(const QString& path) {
  // The header and the largest global table are all that is looked at.
  platform::FileRead head = platform::ReadRegularFilePrefix(path, 13 + 256 * 3);
  return head.Ok() && CheckGifHeader(reinterpret_cast<const uint8_t*>(head.bytes.constData()), size_t(head.bytes.size()));
}

bool CGifFrameReader::Open(const uint8_t* data, size_t size, const GifLimits& limits) {
  m_screen = DecodedGif();
  m_in = {data, size, 0};
  m_limits = limits;
  m_ended = !ReadScreen(m_in, m_screen);
  m_firstBlock = m_in.pos;
  return !m_ended;
}

bool CGifFrameReader::Next(GifFrame& frame, bool withPixels) {
  frame = GifFrame();
  if (m_ended) return false;
  uint64_t budget = m_limits.decodedBytes;  // one frame at a time is held
  const Step step = ReadFrame(m_in, m_screen, frame, m_limits.framePixels, budget, withPixels);
  m_ended = step != Step::Frame;
  return step != Step::End;
}

void CGifFrameReader::Rewind() {
  m_in.pos = m_firstBlock;
  m_ended = m_in.data == nullptr;
}

bool DecodeGifBuffer(const uint8_t* data, size_t size, DecodedGif& out, const GifLimits& limits) {
  ReleaseDecodedGif(out);
  ByteReader in{data, size, 0};
  if (!ReadScreen(in, out)) return false;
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
  std::vector<platform::PALETTEENTRY> entries(size_t(out.globalTableSize));
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i] = {out.globalTable[i].red, out.globalTable[i].green, out.globalTable[i].blue, 0};
  out.globalPalette.CreatePalette(entries);
  if (out.frames.empty() || !PrepareFirstFrame(out)) {
    ReleaseDecodedGif(out);
    return false;
  }
  return true;
}

bool DecodeGifFile(const QString& path, DecodedGif& out) {
  ReleaseDecodedGif(out);
  QByteArray bytes;
  // Read into our own buffer rather than mapping: a style file that shrinks while we look at
  // it cannot then fault the program.
  if (!ReadSmallFile(path, kMaxGifFileBytes, bytes)) return false;
  return DecodeGifBuffer(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), out);
}

void ReleaseDecodedGif(DecodedGif& gif) { gif = DecodedGif(); }

}  // namespace parcelon
