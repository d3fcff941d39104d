/*
 * Runs one optimisation inside a dialog and shows how far it is. OnInitDialog puts the dialog in
 * the progress slot and queues a command to itself; OnCommand then does the whole job in one
 * blocking call. Between steps StepOrAbort moves the bar and lets waiting events through, which
 * keeps the window alive and lets the user stop the run.
 */
#include "quillet/optimise/ui/progress_dlg.h"

#include "libs/common/ui/move_window.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/optimise/optimizer.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"

#include <QLabel>
#include <QProgressBar>

using namespace quillet;

CProgressDlg::CProgressDlg(const CAGDoc& doc, const OptimizationPresets& presets, const QString& path,
                           const PersonalCommentOption& personal, QWidget* owner)
    : CDialogBase(templates::OptimizeProgress(), owner), m_doc(doc), m_presets(presets), m_path(path),
      m_personal(personal) {
  // The close item greyed: only Esc stops a run, and only between steps.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
  if (auto* status = Item<QLabel>(IDC_PROGRESS_STATUS)) {
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(false);
  }
  if (auto* bar = Item<QProgressBar>(IDC_PROGRESS_BAR)) bar->setTextVisible(false);
}

CProgressDlg::~CProgressDlg() {
  // Another dialog may have taken the slot since; the slot is emptied only when it would be left
  // pointing at this destroyed object.
  if (optimise::ProgressSlot() == this) optimise::SetProgressSlot(nullptr);
}

bool CProgressDlg::OnInitDialog() {
  setWindowTitle(QuilletString(IDS_APP_TITLE));
  ShowItem(win::IDCANCEL, false);
  optimise::SetProgressSlot(this);
  common::zephMoveWindow(this, MainWindow(), 1);
  m_initialised = true;
  // Queued, so the run starts from the event loop after initialisation has returned, not inside
  // it.
  QMetaObject::invokeMethod(this, [this] { Notify(ID_PROGRESS_RUN, win::BN_CLICKED); }, Qt::QueuedConnection);
  return true;
}

bool CProgressDlg::OnCommand(int id, int code) {
  if (id != ID_PROGRESS_RUN) return CDialogBase::OnCommand(id, code);
  // Events are pumped during the run, so this command could arrive again while the first is still
  // on the stack. m_ran is set before the work starts and makes a repeat do nothing.
  if (!m_initialised || m_ran) return true;
  m_ran = true;
  m_result = optimise::OptimizeToFile(m_doc, m_presets, m_path, m_personal);
  optimise::SetProgressSlot(nullptr);
  EndDialog(win::IDOK);
  return true;
}

void CProgressDlg::ShowBar() {
  if (auto* bar = Item<QProgressBar>(IDC_PROGRESS_BAR)) {
    bar->setRange(0, m_progress.Range());
    bar->setValue(m_progress.Value());
  }
}

void CProgressDlg::BeginStage(int textId, int range) {
  m_abort = false;
  // A text id of 0 keeps the previous stage's text.
  if (textId != 0) {
    if (auto* status = Item<QLabel>(IDC_PROGRESS_STATUS))
      status->setText(status->fontMetrics().elidedText(LoadMessageText(textId), Qt::ElideMiddle, status->width()));
  }
  m_progress.Begin(range);
  ShowBar();
}

bool CProgressDlg::StepOrAbort() {
  // After an abort further calls neither step nor pump; they report the abort again until
  // BeginStage clears the flag.
  if (!m_abort) {
    m_progress.Step();
    ShowBar();
    // What is waiting (Esc, repaints) goes through; with nothing waiting the engine goes on
    // at once instead of sleeping out a time slice every frame.
    if (!PumpWaiting()) m_abort = true;
  }
  if (!m_abort) return false;
  SetErrorInfo(IDS_OPERATION_ABORTED, 0, 0, 0);
  return true;
}

void CProgressDlg::CompleteStage() {
  m_progress.Complete();
  ShowBar();
}
