#include "quillet/image/undo_list.h"

#include "libs/common/common_strings.h"
#include "libs/platform/temp_files.h"
#include "quillet/base/messages.h"
#include "quillet/document/gif_node.h"
#include "quillet/resources/quillet_ids.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace quillet;

namespace {

const UndoFileFaults* g_faults = nullptr;

// Record positions are 32-bit words: a file past this size cannot be addressed.
constexpr int64_t kMaxFilePosition = 0x7FFFFFFF;

bool WriteAll(int fd, const uint8_t* data, size_t size, int64_t pos) {
  if (g_faults && g_faults->failWrites) return false;
  while (size > 0) {
    ssize_t n = ::pwrite(fd, data, size, off_t(pos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
    pos += n;
  }
  return true;
}

bool ReadAll(int fd, uint8_t* data, size_t size, int64_t pos) {
  if (g_faults && g_faults->failReads) return false;
  while (size > 0) {
    ssize_t n = ::pread(fd, data, size, off_t(pos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // a short file is a failed read
    data += n;
    size -= size_t(n);
    pos += n;
  }
  return true;
}

ZRect RectAt(const UndoRecord& r, int first) {
  return {r.words[first], r.words[first + 1], r.words[first + 2], r.words[first + 3]};
}

void PutRect(UndoRecord& r, int first, const ZRect& rect) {
  r.words[first] = rect.left;
  r.words[first + 1] = rect.top;
  r.words[first + 2] = rect.right;
  r.words[first + 3] = rect.bottom;
}

bool IsPixelKind(int kind) {
  return kind == UNDO_ERASER || kind == UNDO_PEN || kind == UNDO_SELECT_FILL ||
         kind == UNDO_FILL;
}

// The rectangle of a pixel step (fill keeps it one word further).
ZRect PixelRect(const UndoRecord& r) { return RectAt(r, r.words[1] == UNDO_FILL ? 5 : 4); }

}  // namespace

void SetUndoFileFaults(const UndoFileFaults* faults) { g_faults = faults; }

CUndoList::CUndoList(IUndoFrameHost* host, IUndoCanvas* canvas) : m_host(host), m_canvas(canvas) {}

CUndoList::~CUndoList() { DeleteList(); }

void CUndoList::DeleteList() {
  m_ring.reset();
  if (m_fd >= 0) ::close(m_fd);
  if (!m_fileName.isEmpty() && QFile::exists(m_fileName)) QFile::remove(m_fileName);
  for (auto& node : m_cropNodes) node.reset();
  m_top = m_oldest = m_redoEnd = 0;
  m_undoAvailable = m_redoAvailable = false;
  m_writePos = 0;
  m_fd = -1;
  m_fileName.clear();
}

bool CUndoList::ResetUndo() {
  DeleteList();
  m_ring.reset(new (std::nothrow) UndoRecord[kUndoSlots]());
  if (!m_ring) return false;
  QString folder = platform::GetTempPath();
  if (folder.isEmpty()) folder = QStringLiteral("/tmp/");
  // Made exclusively (mode 0600) under a unique name; opened again without following links.
  QString name = platform::GetTempFileName(folder, QStringLiteral("fdu"));
  if (!name.isEmpty()) m_fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  // Held while this list lives: an editor starting meanwhile must not take it for a
  // left-over of a run that was killed.
  if (m_fd >= 0 && !platform::HoldTempFile(m_fd)) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (m_fd < 0) {  // without its file the list holds nothing at all
    if (!name.isEmpty()) QFile::remove(name);
    m_ring.reset();
    return false;
  }
  m_fileName = name;
  return true;
}

UndoRecord& CUndoList::BeginStep(int kind) {
  if (m_top != m_redoEnd) {  // a new step discards the redoable ones and reuses their space
    m_redoEnd = m_top;
    m_writePos = m_ring[size_t(m_top)].words[2];
  }
  if (m_top == m_oldest && m_undoAvailable) m_oldest = (m_oldest + 1) % kUndoSlots;
  UndoRecord& r = m_ring[size_t(m_top)];
  r = UndoRecord{};
  r.words[0] = m_host ? m_host->CurrentFrameNumber() : -1;
  r.words[1] = kind;
  r.words[2] = int32_t(m_writePos);
  return r;
}

void CUndoList::FinishStep() {
  // A crop step that lived in this slot goes only now, when the new step is certain.
  if (m_ring[size_t(m_top)].words[1] != UNDO_CROP) m_cropNodes[size_t(m_top)].reset();
  m_top = (m_top + 1) % kUndoSlots;
  m_undoAvailable = true;
  m_redoEnd = m_top;
  m_redoAvailable = false;
}

bool CUndoList::WriteBlock(const uint8_t* frame, int stride, const ZRect& r) {
  const size_t rowBytes = size_t(r.Width());
  const size_t size = rowBytes * size_t(r.Height());
  if (size == 0) return true;
  if (m_writePos + int64_t(size) > kMaxFilePosition) return false;
  if (r.left == 0 && r.Width() == stride) {  // whole rows: the block lies in the frame as it is
    if (!WriteAll(m_fd, frame + size_t(r.top) * rowBytes, size, m_writePos)) return false;
    m_writePos += int64_t(size);
    return true;
  }
  std::vector<uint8_t> block(size);
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(&block[size_t(y - r.top) * rowBytes], frame + size_t(y) * size_t(stride) + size_t(r.left), rowBytes);
  if (!WriteAll(m_fd, block.data(), size, m_writePos)) return false;
  m_writePos += int64_t(size);
  return true;
}

bool CUndoList::RecordStep(const PixelStep& s) {
  if (!m_ring || m_fd < 0 || !IsPixelKind(s.kind) || !s.before || !s.after ||
      (!s.rect.IsEmpty() && (s.rect.left < 0 || s.rect.top < 0 || s.rect.right > s.width || s.rect.bottom > s.height))) {
    ReportRecordFailure();
    return false;
  }
  const int oldest = m_oldest;
  const UndoRecord saved = m_ring[size_t(m_top)];
  const ZRect rect = s.rect.IsEmpty() ? ZRect{} : s.rect;

  UndoRecord& r = BeginStep(s.kind);
  bool ok = WriteBlock(s.before, s.width, rect);
  if (s.kind != UNDO_SELECT_FILL) {
    r.words[3] = int32_t(m_writePos);
    ok = ok && WriteBlock(s.after, s.width, rect);
  }
  if (!ok) {
    // Nothing recorded: the slot and the oldest step come back. The discarded redo steps stay
    // discarded, as the failed write may have gone over their data.
    m_writePos = r.words[2];  // free from where this step would have begun
    m_oldest = oldest;
    m_ring[size_t(m_top)] = saved;
    m_redoAvailable = false;
    ReportRecordFailure();
    return false;
  }
  if (s.kind == UNDO_FILL) {
    r.words[4] = s.seedIndex | (s.fillIndex << 8);
    PutRect(r, 5, rect);
  } else {
    PutRect(r, 4, rect);
    if (s.kind == UNDO_SELECT_FILL) r.words[8] = s.fillIndex;
  }
  FinishStep();
  return true;
}

bool CUndoList::RecordStep(int kind, const std::array<int32_t, 6>& values) {
  if (!m_ring || IsPixelKind(kind) || kind == UNDO_CROP) return false;
  UndoRecord& r = BeginStep(kind);
  for (int i = 0; i < 6; ++i) r.words[4 + i] = values[size_t(i)];
  FinishStep();
  return true;
}

bool CUndoList::RecordStep(std::unique_ptr<CGifNode> replacedNode) {
  if (!m_ring || !replacedNode) return false;
  const int slot = m_top;
  BeginStep(UNDO_CROP);
  m_cropNodes[size_t(slot)] = std::move(replacedNode);
  FinishStep();
  return true;
}

void CUndoList::SwitchFrameFor(const UndoRecord& rec) {
  if (m_host && rec.words[0] != m_host->CurrentFrameNumber()) m_host->SwitchToFrame(rec.words[0]);
}

bool CUndoList::ReadBlock(int64_t pos, const ZRect& r) {
  if (r.IsEmpty()) return true;
  uint8_t* pixels = m_canvas ? m_canvas->CanvasPixels() : nullptr;
  // The frame shown must still hold the rectangle; never write outside its pixel array.
  if (!pixels || r.left < 0 || r.top < 0 || r.right > m_canvas->CanvasWidth() || r.bottom > m_canvas->CanvasHeight())
    return false;
  const size_t rowBytes = size_t(r.Width());
  std::vector<uint8_t> block(rowBytes * size_t(r.Height()));
  if (m_fd < 0 || !ReadAll(m_fd, block.data(), block.size(), pos)) return false;
  const size_t stride = size_t(m_canvas->CanvasWidth());
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(pixels + size_t(y) * stride + size_t(r.left), &block[size_t(y - r.top) * rowBytes], rowBytes);
  return true;
}

bool CUndoList::UndoPixels(const UndoRecord& rec, bool redo) {
  const ZRect r = PixelRect(rec);
  const int kind = rec.words[1];
  if (redo && kind == UNDO_SELECT_FILL) {
    uint8_t* pixels = m_canvas ? m_canvas->CanvasPixels() : nullptr;
    if (r.IsEmpty()) return true;
    if (!pixels || r.left < 0 || r.top < 0 || r.right > m_canvas->CanvasWidth() ||
        r.bottom > m_canvas->CanvasHeight())
      return false;
    for (int y = r.top; y < r.bottom; ++y)
      std::memset(pixels + size_t(y) * size_t(m_canvas->CanvasWidth()) + size_t(r.left), uint8_t(rec.words[8]),
                  size_t(r.Width()));
    return true;
  }
  return ReadBlock(redo ? rec.words[3] : rec.words[2], r);
}

void CUndoList::SwapValues(UndoRecord& rec) {
  if (!m_host) return;
  switch (rec.words[1]) {
    case UNDO_FILE_PROPERTIES: {
      const FrameProperties current = m_host->ReadFrameProperties();
      m_host->ApplyFrameProperties(ValuesProperties(rec));
      const auto values = PropertiesValues(current);
      for (int i = 0; i < 6; ++i) rec.words[4 + i] = values[size_t(i)];
      if (m_canvas) m_canvas->RedrawAll();
      break;
    }
    case UNDO_TRANSPARENT_ON_OFF: {
      const int current = m_host->CurrentTransparentIndex();
      const bool wasOn = (rec.words[5] & 0xFF) != 0;
      m_host->SetTransparency(wasOn, rec.words[6]);
      const auto values = TransparencyValues(current >= 0, current);
      rec.words[5] = values[1];
      rec.words[6] = values[2];
      break;
    }
    case UNDO_TRANSPARENT_TYPED:
    case UNDO_TRANSPARENT_PICKED: {
      const int current = m_host->CurrentTransparentIndex();
      m_host->SetTransparentIndex(rec.words[6]);
      rec.words[6] = current;
      break;
    }
    case UNDO_CROP: {
      const int slot = int(&rec - m_ring.get());
      auto& held = m_cropNodes[size_t(slot)];
      if (held) held = m_host->ReplaceCurrentFrameNode(std::move(held));
      break;
    }
    default:
      break;
  }
}

void CUndoList::RedrawAfter(const UndoRecord& rec, int grow) {
  if (!m_canvas || !IsPixelKind(rec.words[1])) return;
  const ZRect r = PixelRect(rec);
  if (!r.IsEmpty()) m_canvas->RedrawFrameRect(r.Inflated(grow));
}

bool CUndoList::Undo() {
  if (!m_ring || !m_undoAvailable) return false;
  m_redoAvailable = true;
  m_top = (m_top + kUndoSlots - 1) % kUndoSlots;
  if (m_top == m_oldest) m_undoAvailable = false;
  UndoRecord& rec = m_ring[size_t(m_top)];
  SwitchFrameFor(rec);
  if (IsPixelKind(rec.words[1])) {
    if (!UndoPixels(rec, false)) {
      ReportReadFailure();
      return false;
    }
  } else {
    SwapValues(rec);
  }
  if (m_host) m_host->MarkModified();
  RedrawAfter(rec, 0);
  return true;
}

bool CUndoList::Redo() {
  if (!m_ring || !m_redoAvailable) return false;
  m_undoAvailable = true;
  UndoRecord& rec = m_ring[size_t(m_top)];
  SwitchFrameFor(rec);
  m_top = (m_top + 1) % kUndoSlots;
  if (m_top == m_redoEnd) m_redoAvailable = false;
  if (IsPixelKind(rec.words[1])) {
    if (!UndoPixels(rec, true)) {
      ReportReadFailure();
      return false;
    }
  } else {
    SwapValues(rec);
  }
  if (m_host) m_host->MarkModified();
  RedrawAfter(rec, 1);
  return true;
}

void CUndoList::ReportRecordFailure() {
  ReportError(m_owner, IDS_CANNOT_ADD_UNDO, common::kStrCannotWrite, 0, 0, 0, 0, false);
}

void CUndoList::ReportReadFailure() {
  ReportError(m_owner, IDS_UNDO_FAILED, common::kStrCannotRead, 0, 0, 0, 0, false);
}

std::array<int32_t, 6> CUndoList::PropertiesValues(const FrameProperties& p) {
  return {p.disposal, p.left, p.top, p.delay, p.infiniteLoop, p.loopCount};
}

FrameProperties CUndoList::ValuesProperties(const UndoRecord& r) {
  return {r.words[4], r.words[5], r.words[6], r.words[7], r.words[8], r.words[9]};
}

// Word 5 (values[1]) holds the on/off state in its low byte, word 6 (values[2]) the index.
std::array<int32_t, 6> CUndoList::TransparencyValues(bool wasOn, int index) {
  return {0, wasOn ? 1 : 0, wasOn ? index : 0, 0, 0, 0};
}

std::array<int32_t, 6> CUndoList::IndexValues(int index) { return {0, 0, index, 0, 0, 0}; }
