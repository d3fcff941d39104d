/*
 * Loads the file when the dialog opens, grows the window to fit the picture and turns commands
 * into single steps or a play. The view reads m_playing and m_current while it paints, so both are
 * set before a repaint is asked for. Play runs PlayLoop, which handles messages between frames;
 * the other handlers end it by clearing m_playing, and Play then brings the buttons and the view
 * back to the stopped state. The dialog can be destroyed during those messages, which is why a
 * QPointer watches it.
 */
#include "quillet/preview/ui/preview_dlg.h"

#include "quillet/base/messages.h"

#include "libs/common/format_thousands.h"
#include "libs/common/ui/zeph_icon_btn.h"
#include "libs/platform/system.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/preview/playback.h"
#include "quillet/preview/ui/preview_view.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

CPreviewDlg::CPreviewDlg(const QString& path, int fileSize, QWidget* owner)
    : CDialogBase(templates::Preview(), owner), m_path(path), m_fileSize(fileSize) {
  for (const dialogs::ControlTemplate& c : Template().controls)
    if (c.kind == dialogs::ControlKind::IconButton) common::AttachZephIconBtn(*this, c.id);
  m_view = new CPreviewView(this);
  AttachControl(IDC_PREVIEW_VIEW, m_view);
  setFocusProxy(m_view);
}

CPreviewDlg::~CPreviewDlg() { m_playing = false; }

bool CPreviewDlg::OnInitDialog() {
  {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const base::Outcome loaded = m_file.Load(m_path);
    // Put back before ShowMessages, so that a message does not come up under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    base::ShowMessages(this, loaded);
    if (!loaded) {
      EndDialog(win::IDCANCEL);
      return false;
    }
  }
  QString size = QString::number(m_fileSize);
  FormatThousands(size);
  SetItemText(IDC_PREVIEW_FILE_SIZE, size + QuilletString(IDS_BYTES));
  const CGifHdr& header = *m_file.Header();
  SetItemText(IDC_PREVIEW_DIMENSION, QStringLiteral("%1 x %2").arg(header.Width()).arg(header.Height()));
  FitToImage();
  // Attached after FitToImage, so that the scroll bars are laid out for the grown view; without a
  // file the view ignores resizes.
  m_view->Attach(this, &m_file);
  if (m_file.FrameCount() > 1) {
    UpdateButtons();
  } else {
    for (int id :
         {ID_PREVIEW_PLAY, ID_PREVIEW_STOP, ID_PREVIEW_FIRST, ID_PREVIEW_PREVIOUS, ID_PREVIEW_NEXT, ID_PREVIEW_LAST})
      EnableItem(id, false);
    SetItemText(IDC_PREVIEW_FRAME, QStringLiteral("1 / 1"));
  }
  // Until here OnCommand turns button clicks away, as there may be no frames to step through yet.
  m_ready = true;
  CenterOverOwner();
  m_view->setFocus();
  return true;
}

// The dialog grows (the view with it) until the view's client area holds the logical
// screen plus 4 pixels, but stays within the screen's work area.
void CPreviewDlg::FitToImage() {
  const CGifHdr& header = *m_file.Header();
  const QSize client = m_view->contentsRect().size();
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QSize work = screen ? screen->availableGeometry().size() : QSize(1024, 768);
  const QSize margin = size() - m_view->size();
  const QSize titleBar(0, std::max(frameGeometry().height() - geometry().height(), 0));
  // Returns how much to add, never less than 0. With have 200, want 300 and current 250, a limit
  // of 1000 gives 104, and a limit of 300 gives only 50, the room that is left.
  auto grow = [](int have, int want, int current, int limit) {
    if (have >= want) return 0;
    return std::max(std::min(want - have + 4, limit - current), 0);
  };
  const int dx = grow(client.width(), header.Width(), width(), work.width() - margin.width() / 2);
  const int dy =
      grow(client.height(), header.Height(), height(), work.height() - titleBar.height() - margin.height() / 2);
  if (dx == 0 && dy == 0) return;
  setFixedSize(width() + dx, height() + dy);
  // The view takes the same growth as the dialog, which keeps the margins around it unchanged.
  m_view->resize(m_view->width() + dx, m_view->height() + dy);
  for (int id : {IDC_PREVIEW_FILE_SIZE, IDC_PREVIEW_DIMENSION, IDC_PREVIEW_FRAME})
    if (QWidget* w = GetDlgItem(id)) w->resize(w->width() + dx, w->height());
}

void CPreviewDlg::UpdateButtons() {
  const int last = m_file.FrameCount() - 1;
  const bool stopped = !m_playing;
  EnableItem(ID_PREVIEW_PLAY, stopped);
  EnableItem(ID_PREVIEW_STOP, m_playing);
  EnableItem(ID_PREVIEW_FIRST, stopped && m_current > 0);
  EnableItem(ID_PREVIEW_PREVIOUS, stopped && m_current > 0);
  EnableItem(ID_PREVIEW_NEXT, stopped && m_current < last);
  EnableItem(ID_PREVIEW_LAST, stopped && m_current < last);
  // During a play PlayLoop writes the frame text itself, without the frame's size.
  if (m_playing) return;
  int w = 0, h = 0;
  m_file.Frame(m_current).GetSize(w, h);
  SetItemText(IDC_PREVIEW_FRAME,
              QStringLiteral("%1 / %2 (%3 x %4)").arg(m_current + 1).arg(m_file.FrameCount()).arg(w).arg(h));
}

void CPreviewDlg::MoveTo(int frame) {
  // The view's keys send step commands whatever state the buttons are in, so Previous on frame 0
  // arrives here as -1 and is dropped.
  if (frame == m_current || frame < 0 || frame >= m_file.FrameCount()) return;
  m_current = frame;
  UpdateButtons();
  m_view->viewport()->repaint();
}

bool CPreviewDlg::OnCommand(int id, int code) {
  if (id == win::IDOK || id == win::IDCANCEL) return CDialogBase::OnCommand(id, code);
  if (!m_ready || code != win::BN_CLICKED) return false;
  switch (id) {
    case ID_PREVIEW_FIRST:
    case ID_PREVIEW_PREVIOUS:
    case ID_PREVIEW_NEXT:
    case ID_PREVIEW_LAST:
      if (m_playing) return true;
      if (id == ID_PREVIEW_FIRST) MoveTo(0);
      else if (id == ID_PREVIEW_PREVIOUS) MoveTo(m_current - 1);
      else if (id == ID_PREVIEW_NEXT) MoveTo(m_current + 1);
      else MoveTo(m_file.FrameCount() - 1);
      return true;
    case ID_PREVIEW_PLAY:
      // A second Play would otherwise start another loop inside the one that is running.
      if (!m_playing) Play();
      return true;
    case ID_PREVIEW_STOP: m_playing = false; return true;
    default: return CDialogBase::OnCommand(id, code);
  }
}

// While playing, this only clears the flag and lets PlayLoop run out; the next Enter closes the
// dialog. OnCancel works the same way.
void CPreviewDlg::OnOK() {
  if (m_playing) m_playing = false;
  else EndDialog(win::IDOK);
}

void CPreviewDlg::OnCancel() {
  if (m_playing) m_playing = false;
  else EndDialog(win::IDCANCEL);
}

void CPreviewDlg::Play() {
  QPointer<CPreviewDlg> alive(this);
  m_playing = true;
  m_current = 0;
  UpdateButtons();
  m_view->viewport()->repaint();
  PlayLoop();
  // The dialog may have been destroyed while PlayLoop handled messages; its members must not be
  // touched then.
  if (!alive) return;
  m_playing = false;
  // The view gives up its play picture, and as m_playing is already false, the repaint below draws
  // the current frame from the file.
  m_view->EndPlay();
  UpdateButtons();
  m_view->viewport()->repaint();
}

void CPreviewDlg::PlayLoop() {
  std::vector<int> delays;
  for (int k = 0; k < m_file.FrameCount(); ++k) delays.push_back(m_file.Frame(k).GetDelay());
  CPlayback playback(std::move(delays), m_file.LoopCount(), m_file.IsInfinite());
  playback.Start(platform::GetTickCount());
  const QString title = windowTitle();
  auto showPass = [&] { setWindowTitle(QStringLiteral("%1 %2").arg(title, playback.LoopText())); };
  showPass();
  QPointer<CPreviewDlg> alive(this);
  while (m_playing) {
    // Waits in the event loop until the frame is due (at least one round of messages).
    const int32_t wait = int32_t(playback.Due() - platform::GetTickCount());
    // The signed difference holds across the tick clock's wrap: due at 5 with the clock at
    // 0xFFFFFFFB gives 10 ms. An overdue frame gives a negative wait, raised to 1 so that messages
    // still get their turn.
    if (!base::PumpFor(uint32_t(std::max(wait, 1)), false)) m_playing = false;
    if (!alive) return;
    if (!m_playing) break;
    const int k = playback.CurrentFrame();
    SetItemText(IDC_PREVIEW_FRAME, QStringLiteral("%1 / %2").arg(k + 1).arg(m_file.FrameCount()));
    if (!m_view->ShowPlayFrame(k)) {
      m_playing = false;
      break;
    }
    const uint32_t shown = platform::GetTickCount();
    // Called before Shown changes the playback's state, so that the due time handed over belongs
    // to frame k.
    if (m_frameShown) m_frameShown(k, playback.Due(), shown);
    const bool passEnded = playback.Shown(shown);
    // Taken after Shown, so it follows the playback's position and not k; a stop leaves the dialog
    // at that position.
    m_current = playback.CurrentFrame();
    if (!passEnded) continue;
    // The title gets new loop text only if another pass follows.
    if (!playback.IsPlaying()) m_playing = false;
    else showPass();
  }
  setWindowTitle(title);
}

void CPreviewDlg::changeEvent(QEvent* event) {
  CDialogBase::changeEvent(event);
  // The view dithers its still picture and leaves its own key commands alone while the window is
  // inactive.
  if (event->type() == QEvent::ActivationChange) m_view->SetActive(isActiveWindow());
}

void CPreviewDlg::focusInEvent(QFocusEvent* event) {
  CDialogBase::focusInEvent(event);
  if (m_view) m_view->setFocus();
}
