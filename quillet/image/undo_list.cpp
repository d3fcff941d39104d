#include "quillet/image/undo_list.h"

#include "libs/common/common_strings.h"
#include "libs/files/temp_files.h"
#include "quillet/document/gif_node.h"
#include "quillet/resources/quillet_ids.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

using namespace image;

using namespace quillet;

namespace {

// Record positions are 32-bit words: a file past this size cannot be addressed.
constexpr int64_t kMaxFilePosition = 0x7FFFFFFF;

// The bytes a pixel step keeps in the store: the rectangle before, and after unless the
// step can redo itself from its fill index.
int64_t StepBytes(int kind, const PixelBox& rect) {
  const int64_t block = rect.IsEmpty() ? 0 : int64_t(rect.Width()) * rect.Height();
  return kind == quillet::UNDO_SELECT_FILL ? block : 2 * block;
}

bool WriteAll(int fd, const uint8_t* data, size_t size, int64_t pos) {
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

// The rectangle of a pixel step.
PixelBox PixelRect(const UndoRecord& r) { return PixelStepView::Read(r).rect; }

}  // namespace

bool CUndoList::WriteFile(const uint8_t* data, size_t size, int64_t pos) const {
  return !m_faults.failWrites && WriteAll(m_fd, data, size, pos);
}

bool CUndoList::ReadFile(uint8_t* data, size_t size, int64_t pos) const {
  return !m_faults.failReads && ReadAll(m_fd, data, size, pos);
}

int64_t CUndoList::StoreLimit() const { return m_storeLimit > 0 ? m_storeLimit : kMaxFilePosition; }

CUndoList::CUndoList(IUndoFrameHost* host, IUndoCanvas* canvas) : m_host(host), m_canvas(canvas) {}

CUndoList::~CUndoList() { DeleteList(); }

void CUndoList::DeleteList() {
  m_ring.reset();
  if (m_fd >= 0) ::close(m_fd);
  if (!m_fileName.isEmpty() && QFile::exists(m_fileName)) QFile::remove(m_fileName);
  for (auto& node : m_cropNodes) node.reset();
  for (auto& edit : m_frameEdits) edit.reset();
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
  // O_NONBLOCK and the check after it: whatever stands there now, only a regular file is used.
  if (!name.isEmpty())
    m_fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(m_fd);
    m_fd = -1;
  }
  // Held while this list lives: an editor starting meanwhile must not take it for a
  // left-over of a run that was killed.
  if (m_fd >= 0 && !files::HoldTempFile(m_fd)) {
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
    m_writePos = m_ring[size_t(m_top)].BeforePosition();
  }
  if (m_top == m_oldest && m_undoAvailable) m_oldest = (m_oldest + 1) % kUndoSlots;
  UndoRecord& r = m_ring[size_t(m_top)];
  r = UndoRecord{};
  r.SetHead(m_host ? m_host->CurrentFrameNumber() : -1, kind, m_writePos);
  return r;
}

void CUndoList::FinishStep() {
  // A crop step that lived in this slot goes only now, when the new step is certain.
  if (m_ring[size_t(m_top)].Kind() != UNDO_CROP) m_cropNodes[size_t(m_top)].reset();
  if (m_ring[size_t(m_top)].Kind() != UNDO_FRAMES) m_frameEdits[size_t(m_top)].reset();
  m_top = (m_top + 1) % kUndoSlots;
  m_undoAvailable = true;
  m_redoEnd = m_top;
  m_redoAvailable = false;
}

bool CUndoList::WriteBlock(const uint8_t* frame, int stride, const PixelBox& r) {
  const size_t rowBytes = size_t(r.Width());
  const size_t size = rowBytes * size_t(r.Height());
  if (size == 0) return true;
  if (m_writePos + int64_t(size) > StoreLimit()) return false;
  if (r.left == 0 && r.Width() == stride) {  // whole rows: the block lies in the frame as it is
    if (!WriteFile(frame + size_t(r.top) * rowBytes, size, m_writePos)) return false;
    m_writePos += int64_t(size);
    return true;
  }
  std::vector<uint8_t> block(size);
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(&block[size_t(y - r.top) * rowBytes], frame + size_t(y) * size_t(stride) + size_t(r.left), rowBytes);
  if (!WriteFile(block.data(), size, m_writePos)) return false;
  m_writePos += int64_t(size);
  return true;
}

base::Outcome CUndoList::RecordStep(const PixelStep& s) {
  if (!m_ring || m_fd < 0 || !IsPixelKind(s.kind) || !s.before || !s.after ||
      (!s.rect.IsEmpty() &&
       (s.rect.left < 0 || s.rect.top < 0 || s.rect.right > s.width || s.rect.bottom > s.height))) {
    return base::Outcome::Failed(RecordFailure());
  }
  const PixelBox rect = s.rect.IsEmpty() ? PixelBox{} : s.rect;
  const int64_t bytes = StepBytes(s.kind, rect);
  if (bytes > StoreLimit()) {
    // Kept steps could not be undone past this one: the list starts again after it.
    base::Outcome outcome{false};
    if (!m_toldTooLarge) outcome.messages.push_back({.id = IDS_UNDO_STEP_TOO_LARGE});
    m_toldTooLarge = true;
    ResetUndo();
    return outcome;
  }
  if (m_top != m_redoEnd) {  // the redo steps go first: their space is the newest free room
    m_redoEnd = m_top;
    m_writePos = m_ring[size_t(m_top)].BeforePosition();
    m_redoAvailable = false;
  }
  MakeRoom(bytes);
  const int oldest = m_oldest;
  const UndoRecord saved = m_ring[size_t(m_top)];

  UndoRecord& r = BeginStep(s.kind);
  bool ok = WriteBlock(s.before, s.width, rect);
  if (s.kind != UNDO_SELECT_FILL) {
    r.SetAfterPosition(m_writePos);
    ok = ok && WriteBlock(s.after, s.width, rect);
  }
  if (!ok) {
    // Nothing recorded: the slot and the oldest step come back. The discarded redo steps stay
    // discarded, as the failed write may have gone over their data.
    m_writePos = r.BeforePosition();  // free from where this step would have begun
    m_oldest = oldest;
    m_ring[size_t(m_top)] = saved;
    m_redoAvailable = false;
    return base::Outcome::Failed(RecordFailure());
  }
  PixelStepView{rect, s.seedIndex, s.fillIndex}.Write(r);
  FinishStep();
  return {};
}

bool CUndoList::RecordStep(std::unique_ptr<CGifNode> replacedNode) {
  if (!m_ring || !replacedNode) return false;
  const int slot = m_top;
  BeginStep(UNDO_CROP);
  m_cropNodes[size_t(slot)] = std::move(replacedNode);
  FinishStep();
  return true;
}

bool CUndoList::RecordStep(std::unique_ptr<document::FrameEdit> edit) {
  if (!m_ring || !edit) return false;
  const int slot = m_top;
  BeginStep(UNDO_FRAMES);
  m_frameEdits[size_t(slot)] = std::move(edit);
  FinishStep();
  return true;
}

void CUndoList::SwitchFrameFor(const UndoRecord& rec) {
  // A frame command's step names the frame to show itself: the frame number of before the
  // command may not even exist on this side of it.
  if (rec.Kind() == UNDO_FRAMES) return;
  if (m_host && rec.Frame() != m_host->CurrentFrameNumber()) m_host->SwitchToFrame(rec.Frame());
}

bool CUndoList::ReadBlock(int64_t pos, const PixelBox& r) {
  if (r.IsEmpty()) return true;
  uint8_t* pixels = m_canvas ? m_canvas->CanvasPixels() : nullptr;
  // The frame shown must still hold the rectangle; never write outside its pixel array.
  if (!pixels || r.left < 0 || r.top < 0 || r.right > m_canvas->CanvasWidth() || r.bottom > m_canvas->CanvasHeight())
    return false;
  const size_t rowBytes = size_t(r.Width());
  std::vector<uint8_t> block(rowBytes * size_t(r.Height()));
  if (m_fd < 0 || !ReadFile(block.data(), block.size(), pos)) return false;
  const size_t stride = size_t(m_canvas->CanvasWidth());
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(pixels + size_t(y) * stride + size_t(r.left), &block[size_t(y - r.top) * rowBytes], rowBytes);
  return true;
}

bool CUndoList::UndoPixels(const UndoRecord& rec, bool redo) {
  const PixelStepView view = PixelStepView::Read(rec);
  const PixelBox r = view.rect;
  if (redo && rec.Kind() == UNDO_SELECT_FILL) {
    uint8_t* pixels = m_canvas ? m_canvas->CanvasPixels() : nullptr;
    if (r.IsEmpty()) return true;
    if (!pixels || r.left < 0 || r.top < 0 || r.right > m_canvas->CanvasWidth() || r.bottom > m_canvas->CanvasHeight())
      return false;
    for (int y = r.top; y < r.bottom; ++y)
      std::memset(pixels + size_t(y) * size_t(m_canvas->CanvasWidth()) + size_t(r.left), view.fillIndex,
                  size_t(r.Width()));
    return true;
  }
  return ReadBlock(redo ? rec.AfterPosition() : rec.BeforePosition(), r);
}

namespace {
// Reads the step of its kind, lets it swap with the host, writes the other side back.
template <class Step, class... Extra>
void SwapStep(UndoRecord& rec, IUndoFrameHost& host, Extra... extra) {
  Step step = Step::Read(rec);
  step.Swap(host, extra...);
  step.Write(rec);
}
}  // namespace

void CUndoList::SwapValues(UndoRecord& rec) {
  if (!m_host) return;
  switch (rec.Kind()) {
    case UNDO_FILE_PROPERTIES: SwapStep<PropertiesStep>(rec, *m_host, m_canvas); break;
    case UNDO_TRANSPARENT_ON_OFF: SwapStep<TransparencyStep>(rec, *m_host); break;
    case UNDO_TRANSPARENT_TYPED:
    case UNDO_TRANSPARENT_PICKED: SwapStep<TransparentIndexStep>(rec, *m_host); break;
    case UNDO_CROP: {
      const int slot = int(&rec - m_ring.get());
      auto& held = m_cropNodes[size_t(slot)];
      if (held) held = m_host->ReplaceCurrentFrameNode(std::move(held));
      break;
    }
    case UNDO_FRAMES: {
      const int slot = int(&rec - m_ring.get());
      if (document::FrameEdit* edit = m_frameEdits[size_t(slot)].get()) m_host->SwapFrameEdit(*edit);
      break;
    }
    default: break;
  }
}

void CUndoList::RedrawAfter(const UndoRecord& rec, int grow) {
  if (!m_canvas || !IsPixelKind(rec.Kind())) return;
  const PixelBox r = PixelRect(rec);
  if (!r.IsEmpty()) m_canvas->RedrawFrameRect(r.Inflated(grow));
}

base::Outcome CUndoList::Undo() {
  if (!m_ring || !m_undoAvailable) return {false};
  m_redoAvailable = true;
  m_top = (m_top + kUndoSlots - 1) % kUndoSlots;
  if (m_top == m_oldest) m_undoAvailable = false;
  UndoRecord& rec = m_ring[size_t(m_top)];
  SwitchFrameFor(rec);
  if (IsPixelKind(rec.Kind())) {
    if (!UndoPixels(rec, false)) {
      return base::Outcome::Failed(ReadFailure());
    }
  } else {
    SwapValues(rec);
  }
  if (m_host) m_host->MarkModified();
  RedrawAfter(rec, 0);
  return {};
}

base::Outcome CUndoList::Redo() {
  if (!m_ring || !m_redoAvailable) return {false};
  m_undoAvailable = true;
  UndoRecord& rec = m_ring[size_t(m_top)];
  SwitchFrameFor(rec);
  m_top = (m_top + 1) % kUndoSlots;
  if (m_top == m_redoEnd) m_redoAvailable = false;
  if (IsPixelKind(rec.Kind())) {
    if (!UndoPixels(rec, true)) {
      return base::Outcome::Failed(ReadFailure());
    }
  } else {
    SwapValues(rec);
  }
  if (m_host) m_host->MarkModified();
  RedrawAfter(rec, 1);
  return {};
}

void CUndoList::MakeRoom(int64_t bytes) {
  const int64_t at = m_writePos + bytes <= StoreLimit() ? m_writePos : 0;
  while (m_undoAvailable && LiveDataOverlaps(at, bytes)) DropOldest();
  if (!m_undoAvailable) m_writePos = 0;  // nothing kept: the whole store is free
  else m_writePos = at;
}

bool CUndoList::LiveDataOverlaps(int64_t at, int64_t bytes) const {
  if (bytes <= 0) return false;
  for (int slot = m_oldest;; slot = (slot + 1) % kUndoSlots) {
    const UndoRecord& r = m_ring[size_t(slot)];
    if (IsPixelKind(r.Kind())) {
      const int64_t start = r.BeforePosition(), end = start + StepBytes(r.Kind(), PixelRect(r));
      if (start < at + bytes && at < end) return true;
    }
    if ((slot + 1) % kUndoSlots == m_top) return false;
  }
}

void CUndoList::DropOldest() {
  m_cropNodes[size_t(m_oldest)].reset();
  m_frameEdits[size_t(m_oldest)].reset();
  m_oldest = (m_oldest + 1) % kUndoSlots;
  if (m_oldest == m_top) m_undoAvailable = false;
}

base::Failure CUndoList::RecordFailure() { return {.id = IDS_CANNOT_ADD_UNDO, .secondId = common::kStrCannotWrite}; }

base::Failure CUndoList::ReadFailure() { return {.id = IDS_UNDO_FAILED, .secondId = common::kStrCannotRead}; }
