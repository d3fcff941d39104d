#include "quillet/optimize_run/ui/progress_dlg.h"

#include "libs/common/ui/move_window.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/optimize/optimizer.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"

#include <QLabel>
#include <QProgressBar>

using namespace quillet;

namespace {
constexpr qint64 kPumpIntervalMs = 10;  // a hundred looks a second at the keys and the bar
}  // namespace

CProgressDlg::CProgressDlg(const CAGDoc& doc, const optimize::OptimizationPresets& presets, const QString& path,
                           const document::PersonalCommentOption& personal, QWidget* owner)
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
  if (optimize::ProgressSlot() == this) optimize::SetProgressSlot(nullptr);
}

bool CProgressDlg::OnInitDialog() {
  setWindowTitle(QuilletString(IDS_APP_TITLE));
  ShowItem(win::IDCANCEL, false);
  optimize::SetProgressSlot(this);
  common::zephMoveWindow(this, base::MainWindow(), 1);
  m_initialised = true;
  QMetaObject::invokeMethod(
      this, [this] { Notify(ID_PROGRESS_RUN, win::BN_CLICKED); }, Qt::QueuedConnection);
  return true;
}

bool CProgressDlg::OnCommand(int id, int code) {
  if (id != ID_PROGRESS_RUN) return CDialogBase::OnCommand(id, code);
  if (!m_initialised || m_ran) return true;
  m_ran = true;
  m_result = optimize::OptimizeToFile(m_doc, m_presets, m_path, m_personal);
  optimize::SetProgressSlot(nullptr);
  EndDialog(win::IDOK);
  return true;
}

void CProgressDlg::ShowBar() {
  // Only changes reach the bar: every call repaints it.
  if (auto* bar = Item<QProgressBar>(IDC_PROGRESS_BAR)) {
    if (bar->maximum() != m_progress.Range()) bar->setRange(0, m_progress.Range());
    if (bar->value() != m_progress.Value()) bar->setValue(m_progress.Value());
  }
}

void CProgressDlg::BeginStage(int textId, int range) {
  m_abort = false;
  if (textId != 0) {
    if (auto* status = Item<QLabel>(IDC_PROGRESS_STATUS))
      status->setText(
          status->fontMetrics().elidedText(base::LoadMessageText(textId), Qt::ElideMiddle, status->width()));
  }
  m_progress.Begin(range);
  ShowBar();
}

bool CProgressDlg::StepOrAbort() {
  if (!m_abort) {
    m_progress.Step();
    // The bar and what is waiting (Esc, repaints) are seen to every few milliseconds: the
    // engine never sleeps, and a key waits no longer than one interval. (The bar repaints
    // itself at once whenever its value moves a pixel, so it is not set every step.)
    if (!m_sincePump.isValid() || m_sincePump.elapsed() >= kPumpIntervalMs) {
      ShowBar();
      if (!base::PumpWaiting()) m_abort = true;
      m_sincePump.start();
    }
  }
  if (!m_abort) return false;
  base::SetErrorInfo(IDS_OPERATION_ABORTED, 0, 0, 0);
  m_stopped = true;
  return true;
}

void CProgressDlg::CompleteStage() {
  m_progress.Complete();
  ShowBar();
}
