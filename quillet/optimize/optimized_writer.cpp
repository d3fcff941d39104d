#include "quillet/optimize/optimized_writer.h"

#include "libs/gifcodec/ani_gif.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/gif_extensions.h"
#include "quillet/optimize/frame_encoding.h"
#include "quillet/optimize/lossy_coder.h"
#include "quillet/optimize/progress_slot.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

namespace optimize {

namespace {

struct ListCloser {
  void operator()(gifcodec::ChunkList* list) const { gifcodec::ChunkDestroy(list); }
};

class CRecordBuilder {
 public:
  CRecordBuilder(COptimizerContext& ctx, gifcodec::ChunkList* list) : m_ctx(ctx), m_list(list) {}

  bool Screen();
  bool Looping();
  bool Nodes();
  bool SettingsComment();
  bool Trailer() {
    gifcodec::TrailerRecord r;
    return Append(&r, sizeof r);
  }
  bool Aborted() const { return m_aborted; }

 private:
  bool Abort() {
    m_aborted = true;
    return false;
  }
  bool Append(const void* record, size_t size) { return gifcodec::ChunkAppend(m_list, record, size); }
  bool Comment(const std::string& text);
  bool PersonalComment(const std::string& text) { return Comment(gifext::WithPersonalMarker(text)); }
  bool Image(FrameRecord& f);

  COptimizerContext& m_ctx;
  gifcodec::ChunkList* m_list;
  int m_tableSize = 2, m_tableBits = 1;
  bool m_personalWritten = false;
  bool m_aborted = false;
  std::deque<std::string> m_texts;    // comment data the records point to, until written
  std::deque<EncodedImage> m_images;  // image data the records point to, until written
  std::unique_ptr<CLossyCoder> m_lossy;  // quillet-cli's --lossy, or none
  uint8_t m_loopData[3] = {};
};

bool CRecordBuilder::Screen() {
  const CGifHdr& hdr = *m_ctx.doc.GetHeader();
  const FinalPalette& pal = m_ctx.finalPalette;
  m_tableSize = gifext::RoundTableSize(pal.count);
  m_tableBits = gifext::TableBits(m_tableSize);
  gifcodec::ScreenRecord r;
  r.width = hdr.Width();
  r.height = hdr.Height();
  r.globalTableFlag = 1;
  r.colorCount = m_tableSize;
  r.entries = reinterpret_cast<uint8_t*>(m_ctx.finalPalette.entries.data());
  platform::CPalette gdi;
  std::vector<PALETTEENTRY> entries(pal.entries.begin(), pal.entries.begin() + pal.count);
  const PALETTEENTRY& bg = m_ctx.source[size_t(hdr.Background())];
  r.background =
      gdi.CreatePalette(entries) ? gdi.GetNearestPaletteIndex(platform::RGB(bg.peRed, bg.peGreen, bg.peBlue)) : 0;
  r.tableBits = m_tableBits;
  return Append(&r, sizeof r);
}

bool CRecordBuilder::Looping() {
  if (!gifext::LoopingData(*m_ctx.doc.GetHeader(), m_loopData)) return true;
  const gifcodec::ApplicationRecord r = gifext::LoopingRecord(m_loopData);
  return Append(&r, sizeof r);
}

bool CRecordBuilder::Comment(const std::string& text) {
  m_texts.push_back(text);
  gifcodec::CommentRecord r;
  r.text = m_texts.back().data();
  r.length = int32_t(m_texts.back().size());
  return Append(&r, sizeof r);
}

bool CRecordBuilder::Image(FrameRecord& f) {
  if (!f.Hold()) return false;
  gifcodec::ImageRecord r;
  r.left = f.left;
  r.top = f.top;
  r.width = f.width;
  r.height = f.height;
  r.interlaced = f.interlaced;
  // quillet-cli's rules: a frame a viewer shows the same without its control block (no delay,
  // no transparency, no wait for input, left in place) is written without it, 8 bytes less.
  r.graphicControl = m_ctx.options.sizeDriven && !NeedsControlBlock(f) ? 0 : f.graphicControl;
  r.transparencyFlag = f.transparencyFlag;
  r.userInput = f.userInput;
  r.disposal = f.disposal;
  r.delay = f.delay;
  r.transparentIndex = f.transparencyFlag ? f.transparentIndex : 0;
  r.encoderWord = f.encoderWord;
  r.localTableFlag = f.localTableFlag;
  if (f.localTableFlag) {
    r.localCount = gifext::RoundTableSize(f.localCount);
    r.codeBits = gifext::TableBits(r.localCount);
    r.localEntries = reinterpret_cast<uint8_t*>(f.palette.data());
  } else {
    r.localCount = m_tableSize;
    r.codeBits = m_tableBits;
  }
  r.pixels = f.pixels.data();
  r.bytesPerPixel = 1;
  r.stride = f.width;
  if (m_ctx.options.ownEncoder && !f.pixels.empty()) {
    // Indices past the table would be written as they are; the table must hold them all.
    if (*std::max_element(f.pixels.begin(), f.pixels.end()) >= r.localCount) return false;
    EncodedImage& image = m_images.emplace_back();
    if (m_lossy) {
      m_lossy->Encode(f, m_ctx.finalPalette, &image);
    } else if (f.hasEncoded) {
      image = std::move(f.encoded);  // made while the frame's pixels were chosen
    } else {
      EncodeImage({.pixels = f.pixels.data(), .width = f.width, .height = f.height, .interlaced = f.interlaced != 0},
                  EncodeRule{m_ctx.options.compatible, true, LookaheadFor(m_ctx.options.effort)}, &image);
    }
    // A stream made while the pixels were chosen may use the other form of a pixel that looks
    // the same either way, which the table must hold too.
    if (image.highestIndex >= r.localCount) return false;
    r.codeData = image.data.data();
    r.codeDataSize = int32_t(image.data.size());
    r.minCodeSize = image.minCodeSize;
    // The codec writes the stream and needs no pixels: a packed frame lets them go, the
    // packed ones too (nothing reads the record after the write).
    f.Release();
    if (f.pixels.empty()) {
      r.pixels = nullptr;
      f.packed.Clear();
    }
  }
  return Append(&r, sizeof r);
}

bool CRecordBuilder::Nodes() {
  if (m_ctx.options.lossy > 0 && m_ctx.options.ownEncoder) {
    const CGifHdr& hdr = *m_ctx.doc.GetHeader();
    m_lossy = std::make_unique<CLossyCoder>(hdr.Width(), hdr.Height(), m_ctx.options.lossy, m_ctx.options.compatible);
  }
  const bool keepComments = m_ctx.presets.keepComments != 0;
  const bool writePersonal = m_ctx.personal.write;
  size_t frame = 0;
  for (int i = 1; i < m_ctx.doc.GetListSize(); ++i) {
    if (StepOrAbort()) return Abort();
    const CGifNode* node = m_ctx.doc.GetNode(i);
    if (!node) continue;
    if (node->IsComment()) {
      if (!keepComments) continue;
      const char* text = node->GetCommentText();
      if (!text || !*text) continue;
      if (!node->IsPersonalComment()) {
        if (!Comment(text)) return false;
      } else if (writePersonal && !m_personalWritten) {
        if (!PersonalComment(text)) return false;
        m_personalWritten = true;
      }
      continue;
    }
    if (frame >= m_ctx.frames.size()) continue;
    FrameRecord& f = m_ctx.frames[frame++];
    if (f.dropped) continue;
    if (!f.localTableFlag) f.palette.fill(PALETTEENTRY{});  // released: the frame uses the screen's
    if (!Image(f)) return false;
  }
  return true;
}

bool CRecordBuilder::SettingsComment() {
  if (StepOrAbort()) return Abort();
  const QString& text = m_ctx.personal.text;
  if (!m_ctx.personal.write || text.isEmpty() || m_personalWritten) return true;
  m_personalWritten = true;
  return PersonalComment(text.toStdString());
}

}  // namespace

bool WriteOptimizedGif(COptimizerContext& ctx, const QString& path, QByteArray* memory) {
  std::unique_ptr<gifcodec::ChunkList, ListCloser> list(gifcodec::ChunkCreate(ctx.doc.GetNodeCount() + 6));
  if (!list) {
    ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
    return false;
  }
  if (StepOrAbort()) return false;
  CRecordBuilder build(ctx, list.get());
  if (!build.Screen() || !build.Looping()) {
    ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
    return false;
  }
  if (!build.Nodes() || !build.SettingsComment()) {
    // An abort has been recorded by the progress display; anything else is a failed append.
    if (!build.Aborted()) ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
    return false;
  }
  if (!build.Trailer()) {
    ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
    return false;
  }
  const QByteArray local = path.toLocal8Bit();
  gifcodec::AniGifContext gif;
  if (local.size() >= int(sizeof gif.path)) {
    ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
    return false;
  }
  std::memcpy(gif.path, local.constData(), size_t(local.size()));
  gif.list = list.get();
  gif.memoryOut = memory;
  auto goOn = [](gifcodec::AniGifContext*, int32_t, int32_t, void*) { return 1; };
  if (gifcodec::AniGifWrite(gif, goOn, nullptr) <= 0) {
    // A write that failed is not a lack of memory: the file and the system's reason.
    ctx.run.RecordWriteError(path, gifcodec::AniGifErrorText(gif), errloc::kLocOptimizer1);
    return false;
  }
  return true;
}

}  // namespace optimize
