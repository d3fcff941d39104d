/*
 * Routes numeric action codes to the typed open, read and write functions, and reports errors and
 * early ends from the state kept on the context.
 */
#include "libs/gifcodec/ani_gif.h"

#include "libs/gifcodec/ani_gif_state.h"

namespace gifcodec {

// Both are defined here because deleting the unique_ptr's AniGifState needs its complete type.
AniGifContext::AniGifContext() = default;
AniGifContext::~AniGifContext() = default;

QString AniGifErrorText(const AniGifContext& ctx) { return ctx.state ? ctx.state->error : QString(); }

GifCutShort AniGifCutShort(const AniGifContext& ctx) { return ctx.state ? ctx.state->cutShort : GifCutShort{}; }

intptr_t AniGifAction(AniGifContext* ctx, int32_t action, intptr_t arg, void* user) {
  if (!ctx) return 0;
  switch (action) {
    case kAniOpen: return AniGifOpen(*ctx, reinterpret_cast<const char*>(arg));
    case kAniRead: return AniGifRead(*ctx, reinterpret_cast<ReadCallback>(arg), user);
    case kAniWrite: return AniGifWrite(*ctx, reinterpret_cast<ProgressCallback>(arg), user);
    // Other codes, such as 2, leave the context and its last error untouched.
    default: return 0;
  }
}

}  // namespace gifcodec
