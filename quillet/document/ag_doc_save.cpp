// Writing the document: the block list becomes block records (screen, looping, one per
// node, the personal comment, the name extension, trailer) that the codec writes.
#include "libs/common/common_strings.h"
#include "libs/gifcodec/ani_gif.h"
#include "libs/platform/paths.h"
#include "libs/platform/wait_cursor.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/gif_extensions.h"
#include "quillet/document/name_extension.h"
#include "quillet/resources/quillet_ids.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <new>

using namespace document;

using namespace quillet;

using gifcodec::GifRecord;

namespace {

// Highest pixel index + 1 of an image (0 for none).
int IndexSpan(const CGifNode& node) {
  // Comment nodes and images without pixels give 0. A highest index of 255 gives 256, the number
  // of table entries needed to address it.
  const GifImageRecord* r = node.ImageRecord();
  if (!r || r->pixels.empty()) return 0;
  return int(*std::max_element(r->pixels.begin(), r->pixels.end())) + 1;
}

}  // namespace

// Builds the record list of one save. Buffers the records need beyond the nodes' own pixels
// and texts live here and go when the builder goes.
class CDocSave {
 public:
  CDocSave(CAGDoc& doc, const DocSaveOptions& options) : m_doc(doc), m_options(options) {}
  // Only the list is destroyed here. The records' pointers lead into m_buffers or into the nodes,
  // so they must not be freed one by one as on reading.
  ~CDocSave() { gifcodec::ChunkDestroy(m_list); }

  int Build();  // 0, or the detail code of the failing step
  gifcodec::ChunkList* List() const { return m_list; }
  const std::optional<std::string>& AddedPersonal() const { return m_addedPersonal; }

 private:
  // A negative setting lets every step pass. Otherwise steps count from 0 and the one with that
  // number fails: 0 is the list, 1 the screen's colour buffer, 2 the screen record.
  bool Step() { return m_doc.m_saveAllocFailAt < 0 || m_steps++ != m_doc.m_saveAllocFailAt; }
  uint8_t* Buffer(size_t bytes);
  bool Append(const GifRecord& r) { return Step() && gifcodec::ChunkAppend(m_list, &r, gifcodec::RecordSize(r.kind)); }
  int Screen();
  int Looping();
  int Node(const CGifNode& node);
  int Image(const CGifNode& node);
  int Comment(const char* text, size_t length, int textDetail, int recordDetail);
  int Names();

  CAGDoc& m_doc;
  const DocSaveOptions& m_options;
  gifcodec::ChunkList* m_list = nullptr;
  // Adding to the end of a deque does not move the vectors already in it, so pointers handed out
  // by Buffer stay valid until the builder goes.
  std::deque<std::vector<uint8_t>> m_buffers;
  int m_steps = 0;
  int m_colors = 2;  // C: entries of the written global table
  bool m_personalWritten = false;
  std::vector<const CGifNode*> m_written;  // nodes written as blocks, in order
  // Set when the text came from the options and has no node yet; Names then adds an empty entry
  // for that block.
  bool m_settingsPersonalWritten = false;
  // The text without its marker, which OnSaveDocument adds to the document once the file is
  // written.
  std::optional<std::string> m_addedPersonal;
};

// Zero-filled, which callers use as padding and terminator. Null means the step failed or memory
// ran out.
uint8_t* CDocSave::Buffer(size_t bytes) {
  if (!Step()) return nullptr;
  try {
    m_buffers.emplace_back(bytes, uint8_t(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return m_buffers.back().data();
}

// Runs the steps in file order and stops at the first that returns a code. Screen must come first
// because it sets m_colors for the images, and Names after the nodes because it reads m_written.
int CDocSave::Build() {
  // The 5 extra places are for the screen, looping, added personal comment, names and trailer
  // records.
  if (!Step() || !(m_list = gifcodec::ChunkCreate(m_doc.GetNodeCount() + 5))) return 1;
  if (int d = Screen()) return d;
  if (int d = Looping()) return d;
  for (int i = 1; i <= m_doc.GetNodeCount(); ++i) {
    if (int d = Node(*m_doc.GetNode(i))) return d;
  }
  const bool comments = m_options.saveComments && m_options.personal.write;
  // The text from the options is used only when no personal comment node was written, so a file
  // gets one at most.
  if (comments && !m_personalWritten && !m_options.personal.text.isEmpty()) {
    const std::string text = m_options.personal.text.toStdString();
    if (int d = Comment(text.data(), text.size(), 32, 33)) return d;
    m_settingsPersonalWritten = true;
    m_addedPersonal = text;
  }
  if (m_options.writeNameExtension) {
    if (int d = Names()) return d;
  }
  GifRecord trailer;
  trailer.trailer = gifcodec::TrailerRecord{};
  return Append(trailer) ? 0 : 7;
}

int CDocSave::Screen() {
  const CGifHdr& h = *m_doc.GetHeader();
  // Starts from the header's colours and grows for images that use the global table. With 4
  // colours and a pixel of index 9, needed becomes 10 before rounding.
  int needed = h.ColorCount();
  bool bigLocal = false;
  for (int i = 1; i <= m_doc.GetNodeCount(); ++i) {
    const CGifNode& node = *m_doc.GetNode(i);
    if (node.IsComment()) continue;
    if (const PaletteBlock* local = node.GetLocalPalette()) {
      bigLocal = bigLocal || local->count >= 8;
    } else {
      needed = std::max(needed, IndexSpan(node));  // every pixel must stay addressable
    }
  }
  m_colors = gifext::RoundTableSize(needed);
  // With two or more nodes and a local palette of at least 8 colours, the global table has at
  // least 8 entries as well.
  if (m_doc.GetNodeCount() >= 2 && bigLocal) m_colors = std::max(m_colors, 8);
  auto* entries = Buffer(size_t(m_colors) * 4);
  if (!entries) return 2;
  h.GetColors(0, m_colors, reinterpret_cast<platform::PALETTEENTRY*>(entries));
  // The fourth byte of each entry is the palette flags, not a colour, and is cleared.
  for (int i = 0; i < m_colors; ++i) entries[4 * i + 3] = 0;
  GifRecord r;
  r.screen = gifcodec::ScreenRecord{};
  r.screen.width = h.Width();
  r.screen.height = h.Height();
  r.screen.globalTableFlag = 1;
  r.screen.colorCount = m_colors;
  r.screen.entries = entries;
  // An index outside the written table falls back to 0: background 9 with 4 colours becomes 0.
  r.screen.background = h.Background() < m_colors ? h.Background() : 0;
  r.screen.tableBits = gifext::TableBits(m_colors);
  return Append(r) ? 0 : 3;
}

int CDocSave::Looping() {
  uint8_t loopData[3];
  // False means the header asks for no looping block; returning 0 makes that a success.
  if (!gifext::LoopingData(*m_doc.GetHeader(), loopData)) return 0;
  // loopData is a local array, while the record is read only when the file is written, so the
  // bytes need a buffer that lasts.
  auto* data = Buffer(3);
  if (!data) return 4;
  std::memcpy(data, loopData, 3);
  GifRecord r;
  r.application = gifext::LoopingRecord(data);
  return Append(r) ? 0 : 4;
}

// Returning 0 covers both a written and a skipped node; only written ones enter m_written, so that
// names stay in step with blocks. Skipped are empty comments, all comments when saving them is
// off, and personal ones when unwanted or already written.
int CDocSave::Node(const CGifNode& node) {
  if (!node.IsComment()) {
    if (int d = Image(node)) return d;
    m_written.push_back(&node);
    return 0;
  }
  if (!m_options.saveComments) return 0;
  const char* text = node.GetCommentText();
  const size_t length = text ? node.CommentRecord()->text->size() : 0;
  if (length == 0) return 0;
  if (!node.IsPersonalComment()) {
    if (int d = Comment(text, length, 0, 5)) return d;
  } else {
    if (!m_options.personal.write || m_personalWritten) return 0;
    if (int d = Comment(text, length, 31, 5)) return d;
  }
  m_written.push_back(&node);
  return 0;
}

// textDetail 0: an ordinary comment whose text the record can point at directly.
int CDocSave::Comment(const char* text, size_t length, int textDetail, int recordDetail) {
  GifRecord r;
  r.comment = gifcodec::CommentRecord{};
  if (textDetail == 0) {
    r.comment.text = const_cast<char*>(text);  // the writer only reads it
    r.comment.length = int32_t(length);
  } else {
    // The marker goes behind the text, and one more zero byte ends the block; the record's length
    // leaves that last byte out.
    auto* buffer = Buffer(length + gifext::kPersonalMarkerLength + 1);
    if (!buffer) return textDetail;
    std::memcpy(buffer, text, length);
    std::memcpy(buffer + length, gifext::kPersonalMarker, gifext::kPersonalMarkerLength);
    r.comment.text = reinterpret_cast<char*>(buffer);
    r.comment.length = int32_t(length + gifext::kPersonalMarkerLength);
    m_personalWritten = true;
  }
  return Append(r) ? 0 : recordDetail;
}

int CDocSave::Image(const CGifNode& node) {
  const GifImageRecord& src = *node.ImageRecord();
  // A node whose pixel array does not cover its size cannot be written (the writer would
  // read past it).
  if (src.width <= 0 || src.height <= 0 || src.pixels.size() < size_t(src.width) * size_t(src.height)) return 6;
  GifRecord r;
  r.image = gifcodec::ImageRecord{};
  gifcodec::ImageRecord& d = r.image;
  d.left = src.left;
  d.top = src.top;
  d.width = src.width;
  d.height = src.height;
  d.interlaced = src.interlaced ? 1 : 0;
  // Always set, since CDocOpenBuilder::Image reads transparency, disposal, delay and user input
  // back only when this bit is present.
  d.graphicControl = 1;
  d.transparencyFlag = src.transparent != -1 ? 1 : 0;
  d.userInput = src.userInput ? 1 : 0;
  d.disposal = src.disposal;
  d.delay = src.delay;
  // The node's -1 for no transparent colour cannot be stored as an index; the cleared flag carries
  // that meaning and the index becomes 0.
  d.transparentIndex = src.transparent != -1 ? src.transparent : 0;
  d.encoderWord = m_colors == 2 ? 64 : 4;
  if (const PaletteBlock* local = src.localPalette.get()) {
    // The table must cover both the palette and the highest pixel index: 5 colours with a pixel of
    // index 11 ask for 12 before rounding. Entries beyond the palette stay zero, which is black.
    const int count = gifext::RoundTableSize(std::max({int(local->count), IndexSpan(node), 2}));
    auto* entries = Buffer(size_t(count) * 4);
    if (!entries) return 32;
    const int used = std::min<int>(local->count, count);
    for (int i = 0; i < used; ++i) {
      entries[4 * i] = local->entries[i].peRed;
      entries[4 * i + 1] = local->entries[i].peGreen;
      entries[4 * i + 2] = local->entries[i].peBlue;
    }
    d.localTableFlag = 1;
    d.localCount = count;
    d.localEntries = entries;
    d.codeBits = gifext::TableBits(count);
  } else {
    // No local table: the code size follows the global table, which Screen made large enough for
    // this image's pixels.
    d.localCount = m_colors;
    d.codeBits = gifext::TableBits(m_colors);
  }
  // Points into the node, so nodes that became records must outlive the write.
  d.pixels = const_cast<uint8_t*>(src.pixels.data());  // the writer only reads them
  d.bytesPerPixel = 1;
  d.stride = src.width;
  return Append(r) ? 0 : 6;
}

int CDocSave::Names() {
  // An upper bound: one final zero plus each node's entry and 2 bytes, skipped nodes included.
  // Entries of 3 and 0 bytes reserve 1 + 5 + 2 = 8, while the text takes 4 + 1 + 1 = 6.
  size_t size = 1;
  for (int i = 1; i <= m_doc.GetNodeCount(); ++i) size += size_t(NameEntry(*m_doc.GetNode(i)).size()) + 2;
  if (m_settingsPersonalWritten) size += 1;
  auto* data = Buffer(size);
  if (!data) return 11;
  QByteArray text;
  // One entry per written block, in block order, each closed by \x01; a skipped node's entry would
  // shift all names after it.
  for (const CGifNode* node : m_written) text += NameEntry(*node) + '\x01';
  if (m_settingsPersonalWritten) text += '\x01';
  text += '\0';
  std::memcpy(data, text.constData(), size_t(text.size()));
  GifRecord r;
  r.application = gifcodec::ApplicationRecord{};
  // The same identifier and code that IsApp looks for when the file is opened again.
  std::memcpy(r.application.identifier, "QXANYGIF", 8);
  std::memcpy(r.application.authCode, "2.0", 3);
  r.application.data = data;
  r.application.dataSize = int32_t(text.size());
  return Append(r) ? 0 : 12;
}

base::Outcome CAGDoc::OnSaveDocument(const QString& target, const DocSaveOptions& options) {
  // The messages name the file as it is on disk, whatever the current folder.
  const QString path = platform::AbsolutePath(target);
  const bool preview = options.preview;
  // A quiet save neither drops empty comments, nor asks for confirmation, nor adds the personal
  // comment to the document.
  const bool quiet = m_quietSave || preview;
  if (!m_header) return {false};
  // Few readers accept a GIF without an image; the file that is there stays as it is.
  if (GetFrameCount() == 0) {
    return base::Outcome::Failed({.id = IDS_CANNOT_SAVE,
                                  .secondId = IDS_NO_FRAME_TO_SAVE,
                                  .module = errloc::kModuleFile,
                                  .location = errloc::kLocSave,
                                  .detail = 13,
                                  .args = {path}});
  }
  // Must live until AniGifWrite returns, since it owns the list and the buffers the records point
  // to.
  CDocSave save(*this, options);
  if (int detail = save.Build()) {
    base::SetErrorInfo(IDS_CANNOT_SAVE, errloc::kModuleFile, errloc::kLocSave, detail, {path});
    return base::Outcome::Failed({.id = IDS_CANNOT_SAVE,
                                  .secondId = common::kStrOutOfMemory,
                                  .module = errloc::kModuleFile,
                                  .location = errloc::kLocSave,
                                  .detail = detail,
                                  .args = {path}});
  }
  if (!quiet) {
    // Runs backwards so that removing a node does not shift the ones still to be looked at.
    for (int i = GetNodeCount(); i >= 1; --i) {
      const CGifNode* node = GetNode(i);
      const char* text = node->GetCommentText();
      if (node->IsComment() && !node->IsPersonalComment() && (!text || !*text)) RemoveNode(i);
    }
    // The user chose not to write (the compatibility report's Abort): nothing to report.
    if (options.confirmWrite && !options.confirmWrite(*this)) return {false};
  }
  // From here on nothing asks the user anything (the report above is a dialog of its own).
  platform::CWaitCursor wait;
  gifcodec::AniGifContext ctx;
  const QByteArray name = path.toUtf8();
  bool written = false;
  // Stands only if the path does not fit ctx.path and the writer is never called; otherwise the
  // codec's own text replaces it.
  QString reason = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
  if (name.size() < int(sizeof(ctx.path))) {
    std::memcpy(ctx.path, name.constData(), size_t(name.size()));
    ctx.list = save.List();
    written = gifcodec::AniGifWrite(ctx, nullptr, nullptr) > 0;
    // The list still belongs to save, whose destructor destroys it, so the context must not keep
    // it.
    ctx.list = nullptr;
    reason = gifcodec::AniGifErrorText(ctx);
  }
  if (!written) {
    base::SetErrorInfo(IDS_CANNOT_SAVE, errloc::kModuleFile, errloc::kLocSave, 10, {path});
    base::AppendErrorReason(reason);
    return base::Outcome::Failed({.id = IDS_CANNOT_SAVE,
                                  .module = errloc::kModuleFile,
                                  .location = errloc::kLocSave,
                                  .detail = 10,
                                  .showCodes = true,
                                  .args = {path},
                                  .reason = reason});
  }
  // Added only after a successful write, so the document gains the comment that the file now
  // holds.
  if (save.AddedPersonal() && !quiet) AddComment(*save.AddedPersonal(), -1, true);
  // Comes after AddComment so the flag ends up cleared. A preview leaves it alone, as the document
  // itself has not been saved.
  if (!preview) SetModifiedFlag(false);
  return {};
}
