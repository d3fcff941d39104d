// What makes the editor at home on a desktop beyond its buttons: the window's icon, the
// usual keys (undo, redo, save, help), opening a GIF dropped on the window, and zooming with
// Ctrl and the mouse wheel.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/images/program_icon.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWheelEvent>

using namespace quillet;

namespace {

// One notch of an ordinary mouse wheel, in eighths of a degree; touch pads send fractions.
constexpr int kWheelNotch = 120;

// The first local file among the dragged addresses, or empty.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return QString();
}

}  // namespace

void CEditorDlg::InstallDesktopHandling() {
  setWindowIcon(QuilletIcon());
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setAcceptDrops(true);
  m_image->viewport()->installEventFilter(this);
  SetAccelerators({{QKeySequence(Qt::Key_F1), ID_HELP},
                   {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_UNDO},
                   {QKeySequence(Qt::CTRL | Qt::Key_Y), ID_REDO},
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), ID_REDO},
                   {QKeySequence(Qt::CTRL | Qt::Key_S), ID_SAVE_AS},
                   // The palette window's usage marks and Select Unused (also in its context menu).
                   {QKeySequence(Qt::CTRL | Qt::Key_M), ID_PALETTE_MARK_UNUSED},
                   {QKeySequence(Qt::CTRL | Qt::Key_U), ID_PALETTE_SELECT_UNUSED}});
}

bool CEditorDlg::AskToSaveModified(int question) {
  if (!m_doc || !m_doc->IsModified()) return true;
  const int answer = base::ReportError(
      this, {.id = question, .style = win::MB_YESNOCANCEL | win::MB_ICONQUESTION, .args = {m_doc->GetPathName()}});
  if (answer == win::IDCANCEL) return false;
  if (answer != win::IDYES) return true;
  return m_saves.Save(*m_doc, m_doc->GetPathName());
}

void CEditorDlg::OpenDroppedFile(const QString& path) {
  if (!m_ready) return;
  m_image->CancelDrag();
  if (!AskToSaveModified(IDS_SAVE_BEFORE_OPEN)) return;
  ShowFile(path);
}

void CEditorDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (m_ready && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CEditorDlg::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The drag source waits for the drop to finish; the question and the open come after it.
  QTimer::singleShot(0, this, [this, path] { OpenDroppedFile(path); });
}

bool CEditorDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && watched == m_image->viewport()) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      if (!IsItemEnabled(ID_ZOOM_IN)) return true;
      m_wheelZoom += wheel->angleDelta().y();
      for (; m_wheelZoom >= kWheelNotch; m_wheelZoom -= kWheelNotch) OnCommand(ID_ZOOM_IN, win::BN_CLICKED);
      for (; m_wheelZoom <= -kWheelNotch; m_wheelZoom += kWheelNotch) OnCommand(ID_ZOOM_OUT, win::BN_CLICKED);
      return true;
    }
  }
  return CDialogBase::eventFilter(watched, event);
}
