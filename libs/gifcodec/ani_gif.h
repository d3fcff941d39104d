#pragma once
// Reading and writing GIF files as block records (see gif_records.h), over giflib.
//
// Reading: action 1 opens the file and lists its blocks (records without buffers), action 3
// walks the blocks again and, for each, asks the read callback for buffers (phase 1), fills
// them, and hands the record back (phase 3). Writing: action 4 writes a record list in list
// order as GIF89a through an atomic file, so a failed write never touches the old file.
#include "libs/gifcodec/gif_records.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace gifcodec {

struct AniGifState;  // what the codec keeps between actions (file bytes, the scan)

struct AniGifContext {
  AniGifContext();
  ~AniGifContext();
  AniGifContext(const AniGifContext&) = delete;
  AniGifContext& operator=(const AniGifContext&) = delete;

  std::unique_ptr<AniGifState> state;  // the codec's own; freed with the context
  // File to read or write, UTF-8, NUL-terminated. Room for a full Linux path (PATH_MAX),
  // not only the 259 characters of the classic limit: deep folders must open and save.
  char path[4096] = {};
  ChunkList* list = nullptr;        // action 1: the file's blocks (the caller destroys it);
                                    // action 4: the records to write
  QByteArray* memoryOut = nullptr;  // action 4: set = write the file into this, not to path
  // The pixels all frames of a read may hold together (TotalPixelBudget() unless set).
  int64_t totalPixelBudget = 0;
};

enum AniGifActionCode : int32_t {
  kAniOpen = 1,   // arg: path (const char*); > 0 on success, list then holds the file's blocks
  kAniRead = 3,   // arg: ReadCallback, user: passed to it; >= 0 on success
  kAniWrite = 4,  // arg: ProgressCallback or 0, user: passed to it; > 0 on success
};

// Read callback phases.
enum ReadPhase : int32_t {
  kPhaseBuffers = 1,  // store zero-filled buffers in the record; data without a buffer is skipped
  kPhaseDone = 3,     // the record is complete
};

// Returns 1 to go on, -1 to abort the read.
using ReadCallback = int (*)(AniGifContext* ctx, int32_t phase, GifRecord* record, void* user);
// Called after each written image with the record index and the record count; 1 goes on.
using ProgressCallback = int (*)(AniGifContext* ctx, int32_t done, int32_t total, void* user);

intptr_t AniGifAction(AniGifContext* ctx, int32_t action, intptr_t arg, void* user);

// Typed forms.
int AniGifOpen(AniGifContext& ctx, const char* path);
// The same listing for a GIF already in memory (the context's path stays empty).
int AniGifOpenBuffer(AniGifContext& ctx, QByteArray bytes);
int AniGifRead(AniGifContext& ctx, ReadCallback callback, void* user);
int AniGifWrite(AniGifContext& ctx, ProgressCallback progress, void* user);

// The reason of the last failed action on this context, in plain words ("" when none).
QString AniGifErrorText(const AniGifContext& ctx);

// A file that ends early (no trailer, or its bytes run out inside a block) is read as far as
// it decodes, the way browsers show it: the blocks before the end, and a frame the end falls
// in with the rows decoded before it (the rest: the frame's transparent index, else 0). The
// walk then ends as if the trailer had come. Any other damage still fails the read.
struct GifCutShort {
  bool cut = false;        // the file ended early
  int completeFrames = 0;  // frames read whole
  int cutFrame = -1;       // frame (from 0) the end fell in, with some rows kept; -1: none
  int keptRows = 0;        // rows of that frame decoded
  int frameRows = 0;       // rows it has
};
// What the last open or read of this context kept of a file that ends early.
GifCutShort AniGifCutShort(const AniGifContext& ctx);

// Why the last open or read of this context failed, in terms a message can name: the reader
// knows whether a file is no GIF at all, holds no image, or is larger than may be held.
enum class GifReadProblem {
  kNone,
  kEmpty,          // the file has no bytes
  kNotGif,         // no GIF signature
  kNoImage,        // the file ends before its first frame could be read: nothing to show
  kFrameTooLarge,  // one frame above kMaxFramePixels (frame, width, height, limit)
  kTooManyPixels,  // the frames up to `frame` hold more than the budget (pixels, limit)
  kUnreadable,     // the system refused the read (no access, not a regular file, too large): AniGifErrorText
  kOther,          // any other damage, or the system's refusal: AniGifErrorText says it
};
struct GifReadFailure {
  GifReadProblem problem = GifReadProblem::kNone;
  int frame = -1;  // from 0
  int width = 0, height = 0;
  int64_t pixels = 0;  // the pixels counted when the budget ran out
  int64_t limit = 0;
};
GifReadFailure AniGifFailure(const AniGifContext& ctx);

// A file that holds no image record cannot be written: few readers accept such a GIF.
bool HasImageRecord(const ChunkList* list);

// Pixel budgets checked on the image descriptors before any pixel buffer exists: a frame
// descriptor can claim 65535 × 65535 pixels in a few bytes.
constexpr int64_t kMaxFramePixels = int64_t(1) << 28;  // 268 M pixels (16384 × 16384)
// All frames of one file together: a sixteenth of the machine's physical memory (the editor
// holds a pixel in its document, in the read, in the preview's copy, and the optimiser up to
// a dozen bytes more), never less than one largest frame; 1 GiB when the size is unknown.
int64_t TotalPixelBudget();
// Files are read whole into memory; anything bigger is refused.
constexpr int64_t kMaxFileBytes = int64_t(1) << 30;

}  // namespace gifcodec
