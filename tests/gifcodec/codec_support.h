/*
 * ReadBytes stores its input in a temporary file and passes it to ReadFile, which opens it and
 * reads it with Collect as the callback. Collect answers the buffers phase with zeroed memory from
 * the Decoded and copies each record once its done phase arrives.
 */
#pragma once
// Reads GIF bytes through the codec into records whose buffers the test owns.
#include "libs/gifcodec/ani_gif.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <vector>

namespace codectest {

// The records hold raw pointers into buffers, so they are good only while this object lives. The
// records of a copy would still point into the original.
struct Decoded {
  std::vector<gifcodec::GifRecord> records;
  std::deque<std::vector<uint8_t>> buffers;
  QString error;
  gifcodec::GifCutShort cutShort;  // what was kept of a file that ends early
  int listed = 0;                  // records the open's scan listed

  // The pointers lead into records and become invalid if that vector grows.
  std::vector<const gifcodec::GifRecord*> OfKind(int kind) const {
    std::vector<const gifcodec::GifRecord*> out;
    for (const auto& r : records)
      if (r.kind == kind) out.push_back(&r);
    return out;
  }
};

// A size of zero or less gives null and stores no buffer.
inline uint8_t* Buffer(Decoded& d, int64_t bytes) {
  if (bytes <= 0) return nullptr;
  d.buffers.emplace_back(size_t(bytes), uint8_t(0));
  return d.buffers.back().data();
}

inline int Collect(gifcodec::AniGifContext*, int32_t phase, gifcodec::GifRecord* r, void* user) {
  auto& d = *static_cast<Decoded*>(user);
  if (phase == gifcodec::kPhaseBuffers) {
    if (r->kind == gifcodec::kKindScreen && r->screen.globalTableFlag)
      r->screen.entries = Buffer(d, r->screen.colorCount * 4);
    if (r->kind == gifcodec::kKindImage) {
      if (r->image.localTableFlag) r->image.localEntries = Buffer(d, r->image.localCount * 4);
      // Widened before multiplying, so the product of two large sides does not overflow 32 bits.
      r->image.pixels = Buffer(d, int64_t(r->image.width) * r->image.height);
    }
    // The extra byte stays zero and ends the text, so tests can compare it as a C string.
    if (r->kind == gifcodec::kKindComment) r->comment.text = reinterpret_cast<char*>(Buffer(d, r->comment.length + 1));
    if (r->kind == gifcodec::kKindApplication) r->application.data = Buffer(d, r->application.dataSize);
  }
  if (phase == gifcodec::kPhaseDone) d.records.push_back(*r);
  return 1;
}

inline bool ReadFile(const QString& path, Decoded& out) {
  gifcodec::AniGifContext ctx;
  const QByteArray name = path.toUtf8();
  const bool opened = gifcodec::AniGifOpen(ctx, name.constData()) > 0;
  out.listed = opened ? gifcodec::ChunkCount(ctx.list) : 0;
  const bool ok = opened && gifcodec::AniGifRead(ctx, Collect, &out) >= 0;
  // Error and cut state are fetched after success and failure alike, while the context still
  // exists.
  out.error = gifcodec::AniGifErrorText(ctx);
  out.cutShort = gifcodec::AniGifCutShort(ctx);
  gifcodec::ChunkDestroy(ctx.list);
  ctx.list = nullptr;
  return ok;
}

// Also false, with an empty error, when the input file could not be written.
inline bool ReadBytes(const QByteArray& bytes, Decoded& out) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("in.gif"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
  // Flushes QFile's buffer; the codec opens the path on its own and might otherwise find a shorter
  // file.
  f.close();
  return ReadFile(path, out);
}

// A file that can't be opened looks the same as an empty one.
inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace codectest
