// The read side: giflib's record-level API over the file bytes in memory, so that every
// buffer is ours, zero-filled and allocated only after the size was checked.
#include "libs/gifcodec/ani_gif.h"
#include "libs/gifcodec/ani_gif_state.h"
#include "libs/gifcodec/interlace.h"

#include "libs/files/read_file.h"

#include <gif_lib.h>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace gifcodec {
namespace {

int ReadFromMemory(GifFileType* gif, GifByteType* out, int len) {
  auto* state = static_cast<AniGifState*>(gif->UserData);
  if (len <= 0 || !out) return 0;
  const int64_t left = state->bytes.size() - state->readPos;
  const int n = int(std::min<int64_t>(len, std::max<int64_t>(left, 0)));
  if (n < len) state->ranOut = true;
  if (n > 0) std::memcpy(out, state->bytes.constData() + state->readPos, size_t(n));
  state->readPos += n;
  return n;
}

// GifErrorString returns null for codes it does not know, and code 0 means giflib recorded no
// reason; both get the general text.
QString GiflibText(int code) {
  const char* text = code ? GifErrorString(code) : nullptr;
  return text ? QString::fromLatin1(text) : QStringLiteral("the file is damaged");
}

// Lets every early return of a walk free giflib's decoder. The close error is dropped because the
// walk has its result by then.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int err = 0;
    DGifCloseFile(gif, &err);
  }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

// Graphic control values waiting for the next image (a plain text block takes them away).
struct PendingControl {
  // Kept apart from the values because a control block whose fields are all zero still counts as
  // one.
  bool present = false;
  int packed = 0, delay = 0, transparent = 0;
};

// Writes three bytes of each 4-byte entry and leaves the fourth as the caller's buffer had it.
void CopyEntries(const ColorMapObject* map, uint8_t* out, int count) {
  for (int i = 0; i < count && i < map->ColorCount; ++i) {
    out[4 * i] = map->Colors[i].Red;
    out[4 * i + 1] = map->Colors[i].Green;
    out[4 * i + 2] = map->Colors[i].Blue;
  }
}

// One pass over the file. Scanning (callback null) lists the records without buffers and
// checks the pixel budget; reading fills the caller's buffers.
class Walker {
 public:
  Walker(AniGifContext& ctx, ReadCallback callback, void* user, ChunkList* out)
      : m_ctx(ctx), m_state(*ctx.state), m_callback(callback), m_user(user), m_out(out) {}

  bool Run();

 private:
  bool Fail(const QString& why, GifReadFailure failure = {GifReadProblem::kOther}) {
    m_state.error = why;
    m_state.failure = failure;
    return false;
  }
  // A giflib failure; when it came from the end of the bytes the walk can end there.
  bool FailGif() {
    m_cut = m_state.ranOut;
    return Fail(GiflibText(m_gif->Error));
  }
  bool EndCutShort();
  bool Deliver(GifRecord& record);
  bool Screen();
  bool Image();
  bool DecodePixels(ImageRecord& r);
  bool SkipCode();
  bool Extension();
  bool ReadSubBlocks(GifByteType* first, std::vector<uint8_t>& data);

  AniGifContext& m_ctx;
  AniGifState& m_state;
  ReadCallback m_callback;
  void* m_user;
  ChunkList* m_out;
  GifPtr m_gif;
  PendingControl m_control;
  int64_t m_totalPixels = 0;
  int64_t m_budget = m_ctx.totalPixelBudget > 0 ? m_ctx.totalPixelBudget : TotalPixelBudget();
  bool m_cut = false;  // the last failure was the file ending early
  int m_frames = 0;    // image records delivered
  GifCutShort m_cutShort;
};

bool Walker::Deliver(GifRecord& record) {
  m_cut = false;  // a refusal of the record is no early end
  if (record.kind == kKindImage) ++m_frames;
  if (!m_callback) {
    if (!ChunkAppend(m_out, &record, RecordSize(record.kind))) return Fail(QStringLiteral("out of memory"));
    return true;
  }
  if (m_callback(&m_ctx, kPhaseDone, &record, m_user) < 0) return Fail(QStringLiteral("reading was stopped"));
  return true;
}

bool Walker::Run() {
  m_state.readPos = 0;
  m_state.failure = GifReadFailure{};
  int err = 0;
  m_gif.reset(DGifOpen(&m_state, ReadFromMemory, &err));
  if (!m_gif) {
    if (m_state.bytes.isEmpty()) return Fail(QStringLiteral("the file is empty"), {GifReadProblem::kEmpty});
    if (err == D_GIF_ERR_NOT_GIF_FILE) return Fail(QStringLiteral("not a GIF file"), {GifReadProblem::kNotGif});
    // The signature is there but the bytes end inside the screen or its colour table.
    if (m_state.ranOut) return Fail(GiflibText(err), {GifReadProblem::kNoImage});
    return Fail(GiflibText(err));
  }
  m_state.ranOut = false;
  m_state.cutShort = GifCutShort{};
  if (!Screen()) return false;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(m_gif.get(), &type) == GIF_ERROR) {
      FailGif();
      return EndCutShort();
    }
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (!Image()) return EndCutShort();
    } else if (type == EXTENSION_RECORD_TYPE) {
      if (!Extension()) return EndCutShort();
    } else if (type == TERMINATE_RECORD_TYPE) {
      GifRecord record;
      record.trailer = TrailerRecord{};
      return Deliver(record);
    } else {
      return Fail(QStringLiteral("unexpected data between blocks"));
    }
  }
}

// After a failed block: when the file simply ended, what came before stands and the walk ends
// as the trailer would end it (a partial extension or image descriptor is dropped).
bool Walker::EndCutShort() {
  if (!m_cut) return false;
  // Nothing of any frame decoded (the end came before the first image, or before its first
  // row): there is no picture to keep, and opening would give a file without an image.
  const bool noRows = m_callback && m_cutShort.cutFrame == 0 && m_cutShort.keptRows == 0;
  if (m_frames == 0 || (m_frames == 1 && noRows)) {
    return Fail(QStringLiteral("the file ends before its first frame"), {GifReadProblem::kNoImage});
  }
  m_cutShort.cut = true;
  m_cutShort.completeFrames = m_frames - (m_cutShort.cutFrame >= 0 ? 1 : 0);
  GifRecord record;
  record.trailer = TrailerRecord{};
  if (!Deliver(record)) return false;
  m_state.error.clear();
  m_state.cutShort = m_cutShort;
  return true;
}

bool Walker::Screen() {
  GifRecord record;
  record.screen = ScreenRecord{};
  ScreenRecord& s = record.screen;
  const ColorMapObject* map = m_gif->SColorMap;
  s.width = m_gif->SWidth;
  s.height = m_gif->SHeight;
  s.globalTableFlag = map ? 1 : 0;
  s.colorCount = map ? map->ColorCount : 0;
  s.background = m_gif->SBackGroundColor;
  s.tableBits = map ? map->BitsPerPixel : 0;
  // The callback first sees the sizes with a null pointer and may set entries to a buffer of
  // colorCount × 4 bytes; leaving it null skips the copy.
  if (m_callback) {
    if (m_callback(&m_ctx, kPhaseBuffers, &record, m_user) < 0) return Fail(QStringLiteral("reading was stopped"));
    if (s.entries && map) CopyEntries(map, s.entries, s.colorCount);
  }
  return Deliver(record);
}

bool Walker::Image() {
  if (DGifGetImageDesc(m_gif.get()) == GIF_ERROR) return FailGif();
  const GifImageDesc& d = m_gif->Image;
  if (d.Width <= 0 || d.Height <= 0) return Fail(QStringLiteral("an image has no pixels"));
  const int64_t pixels = int64_t(d.Width) * d.Height;
  m_totalPixels += pixels;
  if (pixels > kMaxFramePixels) {
    return Fail(QStringLiteral("the images are too large"),
                {GifReadProblem::kFrameTooLarge, m_frames, d.Width, d.Height, pixels, kMaxFramePixels});
  }
  if (m_totalPixels > m_budget) {
    return Fail(QStringLiteral("the images are too large"),
                {GifReadProblem::kTooManyPixels, m_frames, d.Width, d.Height, m_totalPixels, m_budget});
  }
  GifRecord record;
  record.image = ImageRecord{};
  ImageRecord& r = record.image;
  r.left = d.Left;
  r.top = d.Top;
  r.width = d.Width;
  r.height = d.Height;
  r.interlaced = d.Interlace ? 1 : 0;
  if (m_control.present) {
    r.graphicControl = 1;
    r.transparencyFlag = m_control.packed & 1;
    r.userInput = (m_control.packed >> 1) & 1;
    r.disposal = (m_control.packed >> 2) & 7;
    r.delay = m_control.delay;
    r.transparentIndex = m_control.transparent;
  }
  m_control = PendingControl{};
  const ColorMapObject* global = m_gif->SColorMap;
  const ColorMapObject* local = d.ColorMap;
  r.encoderWord = (global && global->ColorCount == 2) ? 64 : 4;
  r.localTableFlag = local ? 1 : 0;
  r.localCount = local ? local->ColorCount : 0;
  r.codeBits = local ? local->BitsPerPixel : (global ? global->BitsPerPixel : 8);
  r.bytesPerPixel = 1;
  r.stride = r.width;
  // A frame the file ends in is still delivered (the scan lists it too), then the walk ends.
  const int frame = m_frames;
  bool whole = true;
  if (!m_callback) {
    whole = SkipCode();
  } else {
    if (m_callback(&m_ctx, kPhaseBuffers, &record, m_user) < 0) return Fail(QStringLiteral("reading was stopped"));
    if (r.localEntries && local) CopyEntries(local, r.localEntries, r.localCount);
    whole = r.pixels ? DecodePixels(r) : SkipCode();
  }
  if (!whole && !m_cut) return false;
  if (!whole) m_cutShort.cutFrame = frame;
  const bool cut = m_cut;
  if (!Deliver(record)) return false;
  m_cut = cut;
  return whole;
}

// Row by row in file order (the four passes of an interlaced frame). When the file ends
// inside the frame, the rows not decoded whole get the frame's transparent index, or 0.
bool Walker::DecodePixels(ImageRecord& r) {
  const int width = r.width, height = r.height;
  std::vector<uint8_t> decoded(size_t(height), 0);
  int kept = 0;
  return ForEachFileRow(height, r.interlaced != 0, [&](int y) {
    if (DGifGetLine(m_gif.get(), r.pixels + int64_t(y) * width, width) == GIF_ERROR) {
      FailGif();
      if (!m_cut) return false;
      const uint8_t rest = (r.graphicControl & 1) && r.transparencyFlag ? uint8_t(r.transparentIndex) : 0;
      for (int row = 0; row < height; ++row)
        if (!decoded[size_t(row)]) std::memset(r.pixels + int64_t(row) * width, rest, size_t(width));
      m_cutShort.keptRows = kept;
      m_cutShort.frameRows = height;
      return false;
    }
    decoded[size_t(y)] = 1;
    ++kept;
    return true;
  });
}

// giflib sets block to null at the empty sub-block that ends the data, which leaves the reader at
// the next record.
bool Walker::SkipCode() {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(m_gif.get(), &codeSize, &block) == GIF_ERROR) return FailGif();
  while (block) {
    if (DGifGetCodeNext(m_gif.get(), &block) == GIF_ERROR) return FailGif();
  }
  return true;
}

// Appends each sub-block without its length byte: block[0] is the length and the content starts at
// block + 1. A null block marks the end, so an extension with one sub-block adds nothing here.
bool Walker::ReadSubBlocks(GifByteType* block, std::vector<uint8_t>& data) {
  while (block) {
    data.insert(data.end(), block + 1, block + 1 + block[0]);
    if (DGifGetExtensionNext(m_gif.get(), &block) == GIF_ERROR) return FailGif();
  }
  return true;
}

bool EqualsNoCase(const char* a, const char* b) { return qstricmp(a, b) == 0; }

bool Walker::Extension() {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(m_gif.get(), &code, &block) == GIF_ERROR) return FailGif();
  GifByteType* first = block;
  // Copied before the next giflib call, which reuses the memory that first points to. An extension
  // without sub-blocks gives an empty head.
  std::vector<uint8_t> head(first ? first + 1 : nullptr, first ? first + 1 + first[0] : nullptr);
  std::vector<uint8_t> data;
  if (first && DGifGetExtensionNext(m_gif.get(), &block) == GIF_ERROR) return FailGif();
  if (!first) block = nullptr;
  if (!ReadSubBlocks(block, data)) return false;

  GifRecord record;
  // No record is delivered for a control block; its values wait for Image(), and a later 4-byte
  // block replaces them. The delay is stored low byte first: 0x2C, 0x01 gives 300.
  if (code == GRAPHICS_EXT_FUNC_CODE) {
    // Only the standard 4-byte form carries the fields where we expect them.
    if (head.size() == 4) m_control = PendingControl{true, head[0], head[1] | (head[2] << 8), head[3]};
    return true;
  }
  if (code == PLAINTEXT_EXT_FUNC_CODE) {
    m_control = PendingControl{};  // the control values belonged to the text block we drop
    return true;
  }
  if (code == COMMENT_EXT_FUNC_CODE) {
    // For a comment the first sub-block is text too, so it goes back in front of the rest.
    head.insert(head.end(), data.begin(), data.end());
    record.comment = CommentRecord{};
    record.comment.length = int32_t(head.size());
    if (m_callback) {
      if (m_callback(&m_ctx, kPhaseBuffers, &record, m_user) < 0) return Fail(QStringLiteral("reading was stopped"));
      // Copies no terminator: the callback's buffer must have length + 1 bytes and be zeroed for
      // the text to end in a NUL.
      if (record.comment.text && !head.empty()) std::memcpy(record.comment.text, head.data(), head.size());
    }
    return Deliver(record);
  }
  if (code != APPLICATION_EXT_FUNC_CODE || head.size() != 11) return true;  // unknown: dropped
  record.application = ApplicationRecord{};
  ApplicationRecord& a = record.application;
  // The 11 bytes split into 8 and 3. Both arrays are one byte longer and start zeroed, so the
  // comparisons below find a NUL.
  std::memcpy(a.identifier, head.data(), 8);
  std::memcpy(a.authCode, head.data() + 8, 3);
  if (EqualsNoCase(a.identifier, "NETSCAPE") && EqualsNoCase(a.authCode, "2.0")) {
    // Only the looping sub-block (id 1, 16-bit count) is data; other NETSCAPE forms have none.
    if (data.size() >= 3 && data[0] == 1) {
      data.resize(3);
    } else {
      data.clear();
    }
  }
  // Taken after the trimming above, so the buffer the callback sizes from it matches the copy.
  a.dataSize = int32_t(data.size());
  if (m_callback) {
    if (m_callback(&m_ctx, kPhaseBuffers, &record, m_user) < 0) return Fail(QStringLiteral("reading was stopped"));
    if (a.data && !data.empty()) std::memcpy(a.data, data.data(), data.size());
  }
  return Deliver(record);
}

// Starts a fresh state on the context and lists the blocks of `bytes`.
int ScanBytes(AniGifContext& ctx, QByteArray bytes) {
  ctx.state->bytes = std::move(bytes);
  ChunkList* list = ChunkCreate(16);
  if (!list) return ctx.state->error = QStringLiteral("out of memory"), 0;
  Walker scan(ctx, nullptr, nullptr, list);
  if (!scan.Run()) {
    ChunkDestroy(list);
    return 0;
  }
  ctx.list = list;
  return 1;
}

void ResetContext(AniGifContext& ctx) {
  if (ctx.list) {
    ChunkDestroy(ctx.list);
    ctx.list = nullptr;
  }
  ctx.state = std::make_unique<AniGifState>();
}

}  // namespace

int64_t TotalPixelBudget() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return int64_t(1) << 30;
  return std::max<int64_t>(int64_t(pages) * pageSize / 16, kMaxFramePixels);
}

GifReadFailure AniGifFailure(const AniGifContext& ctx) { return ctx.state ? ctx.state->failure : GifReadFailure{}; }

int AniGifOpen(AniGifContext& ctx, const char* path) {
  ResetContext(ctx);
  if (!path) return ctx.state->error = QStringLiteral("no file name"), 0;
  if (path != ctx.path) {
    std::strncpy(ctx.path, path, sizeof(ctx.path) - 1);
    ctx.path[sizeof(ctx.path) - 1] = 0;
  }
  files::FileRead read = files::ReadRegularFile(QString::fromUtf8(ctx.path), kMaxFileBytes);
  if (!read.Ok()) {
    ctx.state->failure = {GifReadProblem::kUnreadable};
    return ctx.state->error = read.ErrorText(), 0;
  }
  return ScanBytes(ctx, std::move(read.bytes));
}

int AniGifOpenBuffer(AniGifContext& ctx, QByteArray bytes) {
  ResetContext(ctx);
  ctx.path[0] = 0;
  if (bytes.size() > kMaxFileBytes) return ctx.state->error = QStringLiteral("the file is too large"), 0;
  return ScanBytes(ctx, std::move(bytes));
}

int AniGifRead(AniGifContext& ctx, ReadCallback callback, void* user) {
  // A null callback would turn the walk into a scan, with no list to append to. Success is 0 here,
  // while AniGifOpen returns 1.
  if (!ctx.state || !callback) return -1;
  Walker read(ctx, callback, user, nullptr);
  return read.Run() ? 0 : -1;
}

}  // namespace gifcodec
