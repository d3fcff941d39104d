// libFuzzer entry for the GIF codec's reading from memory: list the blocks, then read every
// record into zero-filled buffers as the document does. Any bytes in: never a crash, a leak,
// an allocation beyond the pixel budgets or a read outside the buffer.
#include "libs/gifcodec/ani_gif.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Buffers {
  std::vector<std::vector<uint8_t>> held;
  uint8_t* Take(int64_t bytes) {
    if (bytes <= 0) return nullptr;
    held.emplace_back(size_t(bytes), uint8_t(0));
    return held.back().data();
  }
};

int GiveBuffers(gifcodec::AniGifContext*, int32_t phase, gifcodec::GifRecord* r, void* user) {
  auto& b = *static_cast<Buffers*>(user);
  if (phase == gifcodec::kPhaseBuffers) {
    if (r->kind == gifcodec::kKindScreen && r->screen.globalTableFlag)
      r->screen.entries = b.Take(r->screen.colorCount * 4);
    if (r->kind == gifcodec::kKindImage) {
      if (r->image.localTableFlag) r->image.localEntries = b.Take(r->image.localCount * 4);
      r->image.pixels = b.Take(int64_t(r->image.width) * r->image.height);
    }
    if (r->kind == gifcodec::kKindComment)
      r->comment.text = reinterpret_cast<char*>(b.Take(int64_t(r->comment.length) + 1));
    if (r->kind == gifcodec::kKindApplication) r->application.data = b.Take(r->application.dataSize);
  }
  // Released as soon as a record is complete, as a caller that copies the pixels would.
  if (phase == gifcodec::kPhaseDone) b.held.clear();
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gifcodec::AniGifContext ctx;
  if (gifcodec::AniGifOpenBuffer(ctx, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))) > 0) {
    Buffers buffers;
    gifcodec::AniGifRead(ctx, GiveBuffers, &buffers);
  }
  if (ctx.list) gifcodec::ChunkDestroy(ctx.list);
  ctx.list = nullptr;
  return 0;
}
