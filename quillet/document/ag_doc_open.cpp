// Reading a GIF file into the document: the codec's read callback gives every record
// zero-filled heap blocks, the records become nodes, the editor's extensions become the
// loop count, the node names and the personal comment.
#include "libs/common/cvt_palette.h"
#include "libs/common/format_thousands.h"
#include "libs/gifcodec/ani_gif.h"
#include "libs/platform/paths.h"
#include "libs/platform/wait_cursor.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/gif_extensions.h"
#include "quillet/document/name_extension.h"
#include "quillet/palette/palette_file.h"
#include "quillet/resources/quillet_ids.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

using namespace document;

using namespace quillet;

using gifcodec::GifRecord;
using platform::PALETTEENTRY;

namespace {

// A size of zero or less gives null, which a caller cannot tell from a failed calloc.
// AllocateBuffers therefore tests for an empty comment or extension before it asks for a block.
void* ZeroBlock(int64_t bytes) { return bytes > 0 ? std::calloc(size_t(bytes), 1) : nullptr; }

// A record's buffer taken over from the record (its pointer cleared there), freed on every
// way out of the taker.
struct FreeBlock {
  // The blocks come from calloc, so they must go back through free; the delete that unique_ptr
  // uses by default does not match.
  void operator()(void* block) const { std::free(block); }
};
template <typename T>
std::unique_ptr<T, FreeBlock> TakeBlock(T*& field) {
  // The record's pointer is nulled in the same step that hands the block over, so a later
  // FreeBuffers on that record frees null and the block has one owner at a time.
  return std::unique_ptr<T, FreeBlock>(std::exchange(field, nullptr));
}

// Palettes and extension data always go; pixels and comment text go only with all set, because the
// builder may have taken them. Each freed pointer is nulled, so a second call on the same record
// does nothing.
void FreeBuffers(GifRecord& r, bool all) {
  switch (r.kind) {
    case gifcodec::kKindScreen:
      std::free(r.screen.entries);
      r.screen.entries = nullptr;
      break;
    case gifcodec::kKindImage:
      std::free(r.image.localEntries);
      r.image.localEntries = nullptr;
      if (all) {
        std::free(r.image.pixels);
        r.image.pixels = nullptr;
      }
      break;
    case gifcodec::kKindComment:
      if (all) {
        std::free(r.comment.text);
        r.comment.text = nullptr;
      }
      break;
    case gifcodec::kKindApplication:
      std::free(r.application.data);
      r.application.data = nullptr;
      break;
    default: break;
  }
}

// Both the identifier and the code must match, ignoring case. AllocateBuffers gives data buffers
// only to extensions that pass here.
bool IsApp(const gifcodec::ApplicationRecord& a, const char* id) {
  return qstricmp(a.identifier, id) == 0 && qstricmp(a.authCode, "2.0") == 0;
}

// Phase 1: zero-filled buffers for what the document uses; phase 3: keep the record.
bool AllocateBuffers(GifRecord& r) {
  switch (r.kind) {
    case gifcodec::kKindScreen:
      // Without a global table there is nothing to hold, so true with no buffer counts as success.
      if (!r.screen.globalTableFlag) return true;
      // Four bytes per colour, the layout Build later reads as PALETTEENTRY: 256 colours take 1024
      // bytes.
      return (r.screen.entries = static_cast<uint8_t*>(ZeroBlock(int64_t(r.screen.colorCount) * 4))) != nullptr;
    case gifcodec::kKindImage:
      // One byte per pixel and rows without padding. CDocOpenBuilder::Image depends on this when
      // it copies width * height bytes in one run.
      r.image.bytesPerPixel = 1;
      r.image.stride = r.image.width;
      if (r.image.localTableFlag &&
          !(r.image.localEntries = static_cast<uint8_t*>(ZeroBlock(int64_t(r.image.localCount) * 4)))) {
        return false;
      }
      // Widened before multiplying, since 65535 x 65535 is 4294836225 and does not fit a 32-bit
      // int.
      return (r.image.pixels = static_cast<uint8_t*>(ZeroBlock(int64_t(r.image.width) * r.image.height))) != nullptr;
    case gifcodec::kKindComment:
      if (r.comment.length <= 0) return true;
      // The extra byte stays zero and ends the text; the record's length does not count it.
      return (r.comment.text = static_cast<char*>(ZeroBlock(int64_t(r.comment.length) + 1))) != nullptr;
    case gifcodec::kKindApplication: {
      int64_t size = 0;
      // Any extension not matched here keeps size 0 and gets no data pointer, which Application()
      // later takes as nothing to read.
      if (IsApp(r.application, "NETSCAPE") && r.application.dataSize == 3) size = 4;
      if (IsApp(r.application, "QXANYGIF")) size = r.application.dataSize;
      if (size <= 0) return true;
      return (r.application.data = static_cast<uint8_t*>(ZeroBlock(size))) != nullptr;
    }
    default: return true;
  }
}

// The list being filled, and the record that received buffers but is not in the list yet:
// when the file breaks inside that block, its buffers are freed from here.
struct ReadTarget {
  gifcodec::ChunkList* list = nullptr;
  // A plain copy that holds the same pointers as the codec's record, so only one of the two may be
  // used to free them.
  GifRecord pending;
  bool hasPending = false;
};

// Runs once per phase for a record: buffers are attached in the first, the finished record joins
// the list in the last. Returns 1 to go on and -1 to stop the read, after freeing what the record
// holds.
int ReadCallback(gifcodec::AniGifContext*, int32_t phase, GifRecord* record, void* user) {
  auto& target = *static_cast<ReadTarget*>(user);
  const size_t size = gifcodec::RecordSize(record->kind);
  // A kind without a record size is accepted but never reaches the list.
  if (size == 0) return 1;
  bool ok = true;
  if (phase == gifcodec::kPhaseBuffers) {
    ok = AllocateBuffers(*record);
    // Copied after the allocation so that the copy carries the new pointers. If the allocation
    // failed, hasPending stays false and the record is freed below instead.
    target.pending = *record;
    target.hasPending = ok;
  }
  if (phase == gifcodec::kPhaseDone) {
    // Cleared before the append: should that fail, the buffers are freed once below and not a
    // second time by ReadGifFile.
    target.hasPending = false;
    ok = gifcodec::ChunkAppend(target.list, record, size);
  }
  if (ok) return 1;
  // Also covers a half-equipped image, whose palette block was obtained before the pixel block
  // failed.
  FreeBuffers(*record, true);
  base::SetErrorInfo(IDS_INSUFFICIENT_MEMORY, errloc::kModuleRead, errloc::kLocReadCallback, 0);
  return -1;
}

}  // namespace

// Releases the list and its records' buffers, but pixels and comment texts only from index first
// on. With 5 records and first 3, records 0 to 2 keep theirs and 3 and 4 lose everything. The list
// pointer is dead afterwards.
void document::FreeRecordsFrom(gifcodec::ChunkList* list, int first) {
  const int count = gifcodec::ChunkCount(list);
  for (int i = 0; i < count; ++i) FreeBuffers(*gifcodec::ChunkGet(list, i), i >= first);
  gifcodec::ChunkDestroy(list);
}

// Pixels and comment texts belong to whoever took them from the records (the document's
// nodes copy them and clear the pointers), so they are left alone here.
void document::FreeRecords(gifcodec::ChunkList* list) { FreeRecordsFrom(list, gifcodec::ChunkCount(list)); }

namespace {

QString Thousands(int64_t n) {
  QString digits = QString::number(n);
  FormatThousands(digits);
  return digits;
}

// The second line of a refused file: the reader's reason in the user's terms (none for damage
// the reader cannot name).
void AddCause(base::Failure& failure, const gifcodec::GifReadFailure& why, const QString& reason) {
  using gifcodec::GifReadProblem;
  switch (why.problem) {
    case GifReadProblem::kEmpty: failure.secondId = IDS_OPEN_EMPTY_FILE; break;
    case GifReadProblem::kNotGif: failure.secondId = IDS_OPEN_NOT_GIF; break;
    case GifReadProblem::kNoImage: failure.secondId = IDS_OPEN_NO_FRAME; break;
    case GifReadProblem::kFrameTooLarge:
      failure.secondId = IDS_OPEN_FRAME_TOO_LARGE;
      // Appended behind the path that ReadGifFile put first; the message texts depend on this
      // order. Frames count from 0 in the reader and from 1 for the user.
      failure.args.insert(failure.args.end(), {why.frame + 1, why.width, why.height, Thousands(why.limit)});
      break;
    case GifReadProblem::kTooManyPixels:
      failure.secondId = IDS_OPEN_TOO_MANY_PIXELS;
      failure.args.insert(failure.args.end(),
                          {why.frame + 1, why.width, why.height, Thousands(why.pixels), Thousands(why.limit)});
      break;
    case GifReadProblem::kUnreadable: failure.reason = reason; break;
    default: break;
  }
}

}  // namespace

// A non-null list means success and belongs to the caller, who must end it with FreeRecords or
// FreeRecordsFrom. On failure the list is null and failure holds the codes and cause. The document
// itself is not touched here.
document::GifFileRead document::ReadGifFile(const QString& path, int64_t pixelBudget) {
  gifcodec::AniGifContext ctx;
  ctx.totalPixelBudget = pixelBudget;
  const QByteArray name = path.toUtf8();
  int detail = 0;
  GifFileRead read;
  gifcodec::ChunkList* own = nullptr;
  // Equal length is refused too, because ctx.path also needs room for the terminating zero.
  if (name.size() >= int(sizeof(ctx.path)) || gifcodec::AniGifOpen(ctx, name.constData()) <= 0) {
    detail = 1;
  } else if (!(own = gifcodec::ChunkCreate(gifcodec::ChunkCount(ctx.list)))) {
    base::SetErrorInfo(IDS_INSUFFICIENT_MEMORY, errloc::kModuleRead, errloc::kLocReadCallback, 0);
    // Declared in the condition so that target is still alive in the branch that cleans up after a
    // failed read.
    detail = 2;
  } else if (ReadTarget target{own, {}, false}; gifcodec::AniGifRead(ctx, ReadCallback, &target) < 0) {
    // The pending record is not in the list, so FreeRecordsFrom would not reach its buffers.
    if (target.hasPending) FreeBuffers(target.pending, true);
    FreeRecordsFrom(own, 0);
    own = nullptr;
    detail = 3;
  }
  if (own) read.cutShort = gifcodec::AniGifCutShort(ctx);
  gifcodec::ChunkDestroy(ctx.list);
  ctx.list = nullptr;
  read.list = own;
  if (detail) {
    read.failure = {.id = IDS_CANNOT_OPEN,
                    .module = errloc::kModuleRead,
                    .location = errloc::kLocPreviewRead,
                    .detail = detail,
                    .showCodes = true,
                    .args = {path}};
    AddCause(read.failure, gifcodec::AniGifFailure(ctx), gifcodec::AniGifErrorText(ctx));
  }
  return read;
}

namespace {

// Turns the record list into the document's nodes; returns the index of the failing record
// and its detail code, or -1.
class CDocOpenBuilder {
 public:
  CDocOpenBuilder(CAGDoc& doc, int failAt) : m_doc(doc), m_failAt(failAt) {}
  int Build(gifcodec::ChunkList* list, int& detail);
  const std::optional<QByteArray>& Names() const { return m_names; }

 private:
  int Image(gifcodec::ImageRecord& r);
  int Comment(gifcodec::CommentRecord& r);
  void Application(const gifcodec::ApplicationRecord& r);

  // False when the test seam makes this allocation fail.
  bool Step() { return m_failAt < 0 || m_steps++ != m_failAt; }

  CAGDoc& m_doc;
  int m_failAt;
  int m_steps = 0;
  // Once set, later comments are stored whole, even if they contain a marker byte.
  bool m_personalFound = false;
  std::optional<QByteArray> m_names;
};

// Walks the records in file order and stops at the first failure, returning its index with the
// code in detail. Kinds not named here are passed over.
int CDocOpenBuilder::Build(gifcodec::ChunkList* list, int& detail) {
  const int count = gifcodec::ChunkCount(list);
  for (int i = 0; i < count; ++i) {
    GifRecord& r = *gifcodec::ChunkGet(list, i);
    detail = 0;
    if (r.kind == gifcodec::kKindScreen) {
      const int colors = r.screen.globalTableFlag ? r.screen.colorCount : 0;
      const auto* entries = reinterpret_cast<const PALETTEENTRY*>(r.screen.entries);
      if (!Step() || !m_doc.AddHeader(r.screen.width, r.screen.height, colors, r.screen.background, entries))
        detail = 1;
    } else if (r.kind == gifcodec::kKindImage) {
      detail = Image(r.image);
    } else if (r.kind == gifcodec::kKindComment) {
      detail = Comment(r.comment);
    } else if (r.kind == gifcodec::kKindApplication) {
      Application(r.application);
    }
    if (detail) return i;
  }
  return -1;
}

int CDocOpenBuilder::Image(gifcodec::ImageRecord& r) {
  // These values hold for an image without a graphic control block; -1 stands for no transparent
  // colour.
  int disposal = 1, delay = 0, transparent = -1;
  bool userInput = false;
  if (r.graphicControl & 1) {
    transparent = r.transparencyFlag ? r.transparentIndex : -1;
    // A disposal outside 0 to 3 becomes 0, so a stored 5 is read as 0.
    disposal = (r.disposal >= 0 && r.disposal <= 3) ? r.disposal : 0;
    userInput = r.userInput != 0;
    delay = r.delay;
  }
  const size_t size = size_t(r.width) * size_t(r.height);
  std::vector<uint8_t> pixels;
  if (const auto taken = TakeBlock(r.pixels)) pixels.assign(taken.get(), taken.get() + size);  // the node's own copy
  if (!Step() || !m_doc.AddImage({.width = r.width,
                                  .height = r.height,
                                  .pixels = std::move(pixels),
                                  .left = r.left,
                                  .top = r.top,
                                  .interlaced = r.interlaced != 0,
                                  .transparent = transparent,
                                  .delay = delay,
                                  .disposal = disposal,
                                  .userInput = userInput})) {
    return 2;
  }
  if (r.localTableFlag) {
    // AddImage has just appended the node, so the last list entry is the one that receives the
    // palette.
    CGifNode* node = m_doc.GetNode(m_doc.GetListSize() - 1);
    if (!Step() || !node->SetLocalPalette(r.localCount, reinterpret_cast<const PALETTEENTRY*>(r.localEntries)))
      return 31;
  }
  return 0;
}

int CDocOpenBuilder::Comment(gifcodec::CommentRecord& r) {
  std::optional<std::string> text;
  // Built from the length, not up to the first zero byte. A record without a text block leaves the
  // optional empty.
  if (const auto taken = TakeBlock(r.text)) text.emplace(taken.get(), size_t(r.length));
  bool personal = false;
  if (text && !m_personalFound) {
    const size_t mark = text->find('\x01');
    if (mark != std::string::npos) {
      personal = gifext::IsPersonalMarkerAt(*text, mark);
      // The text is cut at the first \x01 whether or not a personal marker follows: "Ann", \x01
      // and more becomes "Ann", and IsPersonalMarkerAt alone decides whether it is personal.
      text->resize(mark);
      m_personalFound = personal;
    }
  }
  return Step() && m_doc.AddComment(std::move(text), -1, personal) ? 0 : 3;
}

void CDocOpenBuilder::Application(const gifcodec::ApplicationRecord& r) {
  if (qstricmp(r.identifier, "QXANYGIF") == 0) {
    // Copied, because the names are applied after all nodes exist, while the record's data goes
    // with the list.
    if (r.data) m_names = QByteArray(reinterpret_cast<const char*>(r.data), r.dataSize);
    return;
  }
  if (!r.data) return;
  // The count is stored low byte first: bytes 44 and 1 give 44 + 256 = 300 loops. Zero means
  // endless.
  int loops = r.data[1] | (r.data[2] << 8);
  m_doc.GetHeader()->SetLoopCount(loops);
  m_doc.GetHeader()->SetInfiniteLoop(loops == 0);
}

}  // namespace

namespace {

// Once per open, after the document is complete: what of a file that ends early was kept.
base::Failure CutShortNotice(const QString& path, const gifcodec::GifCutShort& cut) {
  // A negative cutFrame means the file did not end inside a frame, so only the number of complete
  // frames is reported.
  if (cut.cutFrame >= 0)
    return {.id = IDS_FILE_ENDS_IN_FRAME, .args = {path, cut.cutFrame + 1, cut.keptRows, cut.frameRows}};
  return {.id = IDS_FILE_ENDS_EARLY, .args = {path, cut.completeFrames}};
}

}  // namespace

base::Outcome CAGDoc::OnOpenDocument(const QString& given) {
  platform::CWaitCursor wait;
  // Kept absolute from here on: the document's path, its title and every message name the
  // file itself, and a later change of the current folder cannot move where a save goes.
  const QString path = platform::AbsolutePath(given);
  if (!base::FileExists(path)) {
    return base::Outcome::Failed({.id = IDS_CANNOT_FIND,
                                  .module = errloc::kModuleFile,
                                  .location = errloc::kLocOpen,
                                  .detail = 31,
                                  .args = {path}});
  }
  // Reset before reading, so a failed open does not leave the flag of an earlier file standing.
  m_openedCutShort = false;
  GifFileRead read = ReadGifFile(path, m_pixelBudget);
  gifcodec::ChunkList* list = read.list;
  // Returns before DeleteContents, so a file that cannot be read leaves the current document as it
  // was.
  if (!list) {
    // The document's own codes, with the reader's cause as the second line.
    return base::Outcome::Failed({.id = IDS_CANNOT_OPEN,
                                  .secondId = read.failure.secondId,
                                  .module = errloc::kModuleFile,
                                  .location = errloc::kLocOpen,
                                  .showCodes = true,
                                  .args = read.failure.args,
                                  .reason = read.failure.reason});
  }
  const gifcodec::GifCutShort& cut = read.cutShort;
  DeleteContents();
  CDocOpenBuilder builder(*this, m_openAllocFailAt);
  int detail = 0;
  const int failed = builder.Build(list, detail);
  // A list without a screen record builds without error but leaves no header; that counts as
  // failure, with detail 1.
  if (failed >= 0 || !m_header) {
    if (!detail) detail = 1;
    base::SetErrorInfo(IDS_CANNOT_OPEN, errloc::kModuleFile, errloc::kLocOpen, detail, {path});
    // Records before the failing one have already given up their pixels and texts. When only the
    // header is missing, everything is freed from record 0.
    FreeRecordsFrom(list, failed >= 0 ? failed : 0);
    // The user is told, and keeps working on a new document.
    base::Outcome outcome{true,
                          {{.id = IDS_CANNOT_OPEN,
                            .module = errloc::kModuleFile,
                            .location = errloc::kLocOpen,
                            .detail = detail,
                            .showCodes = true,
                            .args = {path}}}};
    return outcome.Then(OnNewDocument());
  }
  // Needs the finished node list, so it runs after Build.
  if (builder.Names()) ApplyNameExtension(*this, *builder.Names());
  FreeRecords(list);
  // Comes after the nodes and names are in place, so that filling the document does not count as
  // an edit.
  SetModifiedFlag(false);
  RebuildPalette();
  SetPathName(path, false);
  UpdateTitle();
  m_openedCutShort = cut.cut;
  base::Outcome outcome;
  if (cut.cut) outcome.messages.push_back(CutShortNotice(path, cut));
  return outcome;
}

base::Outcome CAGDoc::OnNewDocument() {
  CDocument::OnNewDocument();
  if (!CreateDefaultHeader()) {
    m_cannotContinue = true;
    return base::Outcome::Failed({.id = IDS_INSUFFICIENT_MEMORY,
                                  .secondId = IDS_WILL_ABORT,
                                  .module = errloc::kModuleFile,
                                  .location = errloc::kLocOpen});
  }
  m_cannotContinue = false;
  RebuildPalette();
  UpdateTitle();
  return {};
}

namespace {

// Writes the mode really used back into p: an unreadable palette file turns mode 3 into 1, and any
// mode other than 1 or 3 becomes 2.
std::unique_ptr<platform::CPalette> DefaultPalette(NewDocumentPalette& p) {
  if (p.mode == 3) {
    palette::PaletteFileRecord file;
    if (!p.file.isEmpty() && base::FileExists(p.file) && palette::ReadPaletteFile(p.file, file))
      return std::move(file.palette);
    p.mode = 1;
  }
  if (p.mode == 1) return common::cvt32CreatePalette(16, 0, 0, 1);
  p.mode = 2;
  static const int kColors[8] = {16, 32, 64, 128, 216, 256, 256, 256};
  int choice = p.colorChoice;
  // Choices run from 1 to 8; anything else falls back to 5, which is 216 colours.
  if (choice < 1 || choice > 8) choice = 5;
  const int colors = kColors[choice - 1];
  if (colors == 256) {
    static const int kVariant[3] = {27, 7, 8};
    // Only choices 6, 7 and 8 have 256 colours, so the index stays within 0 to 2; choice 7 picks
    // variant 7.
    return common::cvt32CreatePalette(256, kVariant[choice - 6], 0, 1);
  }
  // 216 colours always pass 1 here; the smaller tables follow the smooth setting.
  return common::cvt32CreatePalette(colors, 0, colors == 216 ? 1 : int(p.smooth), 1);
}

}  // namespace

// Returns false when no valid palette or header could be made, which OnNewDocument turns into
// m_cannotContinue.
bool CAGDoc::CreateDefaultHeader() {
  std::unique_ptr<platform::CPalette> palette = DefaultPalette(m_newPalette);
  if (!palette || !palette->IsValid()) return false;
  const std::vector<PALETTEENTRY> entries = palette->Entries();
  palette.reset();
  if (!AddHeader(60, 60, int(entries.size()), 0, entries.data())) return false;
  m_header->SetInfiniteLoop(true);
  return true;
}
