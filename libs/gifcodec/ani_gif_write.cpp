// The write side: giflib's sequential encoder feeding an atomic file. giflib ignores many
// sink failures, so the sink keeps a sticky flag that decides the result.
#include "libs/files/atomic_file.h"
#include "libs/gifcodec/ani_gif.h"
#include "libs/gifcodec/ani_gif_state.h"
#include "libs/gifcodec/interlace.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace gifcodec {
namespace {

// giflib hands over a few bytes at a time; they are gathered here and written in large
// pieces. Any failed write makes the whole save fail, whatever giflib makes of it.
struct Sink {
  static constexpr size_t kBufferBytes = 64 * 1024;
  files::AtomicFile* file = nullptr;  // or
  QByteArray* memory = nullptr;
  std::vector<uint8_t> buffer;
  bool failed = false;

  bool Flush() {
    if (!failed && !buffer.empty() && memory)
      memory->append(reinterpret_cast<const char*>(buffer.data()), qsizetype(buffer.size()));
    else if (!failed && !buffer.empty() && !file->Write(buffer.data(), buffer.size())) failed = true;
    buffer.clear();
    return !failed;
  }
};

int WriteToSink(GifFileType* gif, const GifByteType* data, int len) {
  auto* sink = static_cast<Sink*>(gif->UserData);
  if (sink->failed || len < 0) return 0;
  if (sink->buffer.size() + size_t(len) > Sink::kBufferBytes && !sink->Flush()) return 0;
  sink->buffer.insert(sink->buffer.end(), data, data + len);
  return len;
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using MapPtr = std::unique_ptr<ColorMapObject, MapDeleter>;

bool IsPowerOfTwo(int n) { return n >= 2 && n <= 256 && (n & (n - 1)) == 0; }

// A giflib colour map from 4-byte entries; entries may be absent (all black).
MapPtr MakeMap(int count, const uint8_t* entries) {
  if (!IsPowerOfTwo(count)) return nullptr;
  MapPtr map(GifMakeMapObject(count, nullptr));
  if (!map) return nullptr;
  for (int i = 0; i < count; ++i) {
    map->Colors[i].Red = entries ? entries[4 * i] : 0;
    map->Colors[i].Green = entries ? entries[4 * i + 1] : 0;
    map->Colors[i].Blue = entries ? entries[4 * i + 2] : 0;
  }
  return map;
}

class Writer {
 public:
  Writer(AniGifContext& ctx, ProgressCallback progress, void* user) : m_ctx(ctx), m_progress(progress), m_user(user) {}
  bool Run();

 private:
  // The first failure is the one told. A write the file refused is the cause of whatever
  // giflib reports after it, so its reason (the system's) wins over giflib's step name.
  bool Fail(const QString& why) {
    if (m_ctx.state->error.isEmpty())
      m_ctx.state->error = m_sink && m_sink->failed && m_sink->file ? m_sink->file->ErrorText() : why;
    return false;
  }
  bool Record(const GifRecord& record);
  bool Screen(const ScreenRecord& s);
  bool Image(const ImageRecord& r);
  bool Extension(int code, const uint8_t* head, int headSize, const uint8_t* data, int64_t size);
  bool Pixels(const ImageRecord& r, int tableSize);
  bool CodeData(const ImageRecord& r);

  AniGifContext& m_ctx;
  ProgressCallback m_progress;
  void* m_user;
  GifFileType* m_gif = nullptr;
  Sink* m_sink = nullptr;
  int m_globalCount = 0;  // entries of the written global table, 0 for none
  bool m_screenDone = false;
};

bool Writer::Run() {
  const int count = ChunkCount(m_ctx.list);
  if (count == 0 || ChunkGet(m_ctx.list, 0)->kind != kKindScreen) return Fail(QStringLiteral("nothing to write"));
  if (!HasImageRecord(m_ctx.list)) return Fail(QStringLiteral("the animation has no frame"));
  files::AtomicFile file(QString::fromUtf8(m_ctx.path));
  Sink sink;
  if (m_ctx.memoryOut) {
    m_ctx.memoryOut->clear();
    sink.memory = m_ctx.memoryOut;
  } else if (!file.Open()) {
    return Fail(file.ErrorText());
  }
  sink.file = &file;
  sink.buffer.reserve(Sink::kBufferBytes);
  m_sink = &sink;
  int err = 0;
  m_gif = EGifOpen(&sink, WriteToSink, &err);
  if (!m_gif) return Fail(QStringLiteral("out of memory"));
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    ok = Record(*ChunkGet(m_ctx.list, i));
    if (ok && m_progress && ChunkGet(m_ctx.list, i)->kind == kKindImage)
      ok = m_progress(&m_ctx, i + 1, count, m_user) == 1;
    if (!ok) Fail(QStringLiteral("writing was stopped"));
  }
  // EGifCloseFile writes the trailer and frees the encoder whatever happened before.
  if (EGifCloseFile(m_gif, &err) == GIF_ERROR) ok = Fail(QStringLiteral("cannot finish the file"));
  m_gif = nullptr;
  if (!sink.Flush()) return Fail(file.ErrorText());
  if (!ok) return false;
  if (!m_ctx.memoryOut && !file.Commit()) return Fail(file.ErrorText());
  return true;
}

bool Writer::Record(const GifRecord& record) {
  switch (record.kind) {
    case kKindScreen: return Screen(record.screen);
    case kKindImage: return Image(record.image);
    case kKindComment: {
      const auto* text = reinterpret_cast<const uint8_t*>(record.comment.text);
      return Extension(COMMENT_EXT_FUNC_CODE, nullptr, 0, text, text ? record.comment.length : 0);
    }
    case kKindApplication: {
      uint8_t head[11];
      std::memcpy(head, record.application.identifier, 8);
      std::memcpy(head + 8, record.application.authCode, 3);
      const uint8_t* data = record.application.data;
      return Extension(APPLICATION_EXT_FUNC_CODE, head, 11, data, data ? record.application.dataSize : 0);
    }
    default: return true;  // the trailer is written on close; other kinds have no bytes
  }
}

bool Writer::Screen(const ScreenRecord& s) {
  if (m_screenDone) return Fail(QStringLiteral("two screen records"));
  m_screenDone = true;
  MapPtr map;
  if (s.globalTableFlag) {
    map = MakeMap(s.colorCount, s.entries);
    if (!map) return Fail(QStringLiteral("invalid global colour table"));
    m_globalCount = s.colorCount;
  }
  const int background = (s.background >= 0 && s.background < m_globalCount) ? s.background : 0;
  EGifSetGifVersion(m_gif, true);  // before the screen: the sequential API writes 87a otherwise
  if (EGifPutScreenDesc(m_gif, s.width, s.height, 8, background, map.get()) == GIF_ERROR) {
    return Fail(QStringLiteral("cannot write the screen descriptor"));
  }
  return true;
}

bool Writer::Extension(int code, const uint8_t* head, int headSize, const uint8_t* data, int64_t size) {
  // Sub-blocks of at most 255 bytes: EGifPutExtension writes len & 255 as the length.
  if (EGifPutExtensionLeader(m_gif, code) == GIF_ERROR) return false;
  if (head && EGifPutExtensionBlock(m_gif, headSize, head) == GIF_ERROR) return false;
  for (int64_t at = 0; at < size; at += 255) {
    const int n = int(std::min<int64_t>(255, size - at));
    if (EGifPutExtensionBlock(m_gif, n, data + at) == GIF_ERROR) return false;
  }
  return EGifPutExtensionTrailer(m_gif) != GIF_ERROR;
}

bool Writer::Image(const ImageRecord& r) {
  if (!m_screenDone) return Fail(QStringLiteral("image before the screen"));
  if (r.width <= 0 || r.height <= 0 || !r.pixels || r.stride < r.width) return Fail(QStringLiteral("invalid image"));
  if (r.graphicControl & 1) {
    const uint8_t gce[4] = {uint8_t(((r.disposal & 7) << 2) | ((r.userInput & 1) << 1) | (r.transparencyFlag & 1)),
                            uint8_t(r.delay & 0xFF), uint8_t((r.delay >> 8) & 0xFF), uint8_t(r.transparentIndex)};
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR) return false;
  }
  MapPtr local;
  int tableSize = m_globalCount;
  if (r.localTableFlag) {
    local = MakeMap(r.localCount, r.localEntries);
    if (!local) return Fail(QStringLiteral("invalid local colour table"));
    tableSize = r.localCount;
  } else if (m_gif->Image.ColorMap) {
    // giflib drops the previous image's local map without freeing it when given none.
    GifFreeMapObject(m_gif->Image.ColorMap);
    m_gif->Image.ColorMap = nullptr;
  }
  if (tableSize == 0) return Fail(QStringLiteral("an image has no colour table"));
  if (EGifPutImageDesc(m_gif, r.left, r.top, r.width, r.height, r.interlaced != 0, local.get()) == GIF_ERROR) {
    return Fail(QStringLiteral("cannot write an image descriptor"));
  }
  return r.codeData ? CodeData(r) : Pixels(r, tableSize);
}

bool Writer::Pixels(const ImageRecord& r, int tableSize) {
  // giflib masks indices to the table and changes the row it is given: copy, and refuse
  // indices the table cannot hold rather than write other colours than the caller's.
  std::vector<GifPixelType> row(size_t(r.width));
  return ForEachFileRow(r.height, r.interlaced != 0, [&](int y) {
    const uint8_t* src = r.pixels + int64_t(y) * r.stride;
    uint8_t highest = 0;
    for (int x = 0; x < r.width; ++x) highest = std::max(highest, src[x]);
    if (highest >= tableSize) return Fail(QStringLiteral("a pixel uses a colour beyond its table"));
    std::memcpy(row.data(), src, size_t(r.width));
    if (EGifPutLine(m_gif, row.data(), r.width) == GIF_ERROR) return Fail(QStringLiteral("cannot write the pixels"));
    return true;
  });
}

// A finished code stream: EGifPutImageDesc has just written the table's code size as the
// last byte; it becomes the stream's own, and the data goes out in sub-blocks as it is.
bool Writer::CodeData(const ImageRecord& r) {
  if (r.minCodeSize < 2 || r.minCodeSize > 8 || r.codeDataSize <= 0 || m_sink->buffer.empty()) {
    return Fail(QStringLiteral("invalid image data"));
  }
  m_sink->buffer.back() = uint8_t(r.minCodeSize);
  uint8_t block[256];
  for (int at = 0; at < r.codeDataSize; at += 255) {
    const int n = std::min(255, r.codeDataSize - at);
    block[0] = uint8_t(n);
    std::memcpy(block + 1, r.codeData + at, size_t(n));
    const int put = at == 0 ? EGifPutCode(m_gif, r.minCodeSize, block) : EGifPutCodeNext(m_gif, block);
    if (put == GIF_ERROR) return Fail(QStringLiteral("cannot write the pixels"));
  }
  if (EGifPutCodeNext(m_gif, nullptr) == GIF_ERROR) return Fail(QStringLiteral("cannot write the pixels"));
  return true;
}

}  // namespace

bool HasImageRecord(const ChunkList* list) {
  auto* records = const_cast<ChunkList*>(list);  // read only; the list interface has no const access
  for (int i = 0; i < ChunkCount(list); ++i)
    if (ChunkGet(records, i)->kind == kKindImage) return true;
  return false;
}

int AniGifWrite(AniGifContext& ctx, ProgressCallback progress, void* user) {
  if (!ctx.state) ctx.state = std::make_unique<AniGifState>();
  ctx.state->error.clear();
  Writer writer(ctx, progress, user);
  return writer.Run() ? 1 : 0;
}

}  // namespace gifcodec
