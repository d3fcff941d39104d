/*
 * Shows what an optimisation gained and lets the user save, preview or retry. OnInitDialog turns
 * the two sizes into texts and greys the saving controls when the result is larger. OK goes
 * through OnOK to OnSaveAs, which copies the optimised file and ends the dialog only once the copy
 * is written. The caller reads the saved path and the check box after that.
 */
#include "quillet/optimize_run/ui/result_dlg.h"

#include "libs/common/ui/move_window.h"
#include "libs/files/atomic_file.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/optimize/result_figures.h"
#include "quillet/preview/ui/preview_entry.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"

#include <QFile>
#include <QFileInfo>

using namespace quillet;

CResultDlg::CResultDlg(uint32_t before, uint32_t after, const QString& path, bool offerAnotherTry, QWidget* owner)
    : CDialogBase(templates::OptimizeResult(), owner), m_before(before), m_after(after), m_path(path),
      m_offerAnotherTry(offerAnotherTry) {}

bool CResultDlg::OnInitDialog() {
  const optimize::ResultFigures f = optimize::ComputeResultFigures(m_before, m_after);
  // The table holds pointers into f, so f must outlive the loop below.
  const std::pair<int, const QString*> texts[] = {
      {IDC_RESULT_SIZE_BEFORE, &f.sizeBefore}, {IDC_RESULT_SIZE_AFTER, &f.sizeAfter},
      {IDC_RESULT_SIZE_SAVED, &f.saving},      {IDC_RESULT_PERCENTAGE, &f.percentage},
      {IDC_RESULT_TIME_BEFORE, &f.timeBefore}, {IDC_RESULT_TIME_AFTER, &f.timeAfter},
      {IDC_RESULT_TIME_SAVED, &f.timeSaved}};
  for (const auto& [id, text] : texts) SetItemText(id, *text);
  // A copy larger than what the document makes is not worth saving.
  EnableItem(win::IDOK, !f.larger);
  EnableItem(IDC_RESULT_OPEN_ANOTHER, !f.larger);
  ShowItem(ID_RESULT_ANOTHER_TRY, m_offerAnotherTry);
  common::zephMoveWindow(this, base::MainWindow(), 1);
  return true;
}

bool CResultDlg::OnCommand(int id, int code) {
  if (code != win::BN_CLICKED) return CDialogBase::OnCommand(id, code);
  switch (id) {
    case ID_RESULT_PREVIEW: preview::RunPreview(this, m_path, int(m_after)); return true;
    case ID_RESULT_ANOTHER_TRY: EndDialog(ID_RESULT_ANOTHER_TRY); return true;
    default: return CDialogBase::OnCommand(id, code);
  }
}

void CResultDlg::OnSaveAs() {
  // OnOK does not look at the button itself, so the greyed state set in OnInitDialog is enforced
  // here.
  if (!IsItemEnabled(win::IDOK)) return;
  // The dialog starts in the save folder; the folder chosen becomes the next start.
  QString file = base::Settings().saveDir.isEmpty() ? QString() : base::Settings().saveDir + QLatin1Char('/');
  if (!base::ChooseFile(this, true, QString(), QuilletString(IDS_GIF_FILTER), QStringLiteral("gif"), file,
                        HID_OPTIMIZATION_WIZARD))
    return;
  // Remembered before the write, so a folder where saving fails is still the next start.
  base::Settings().saveDir = QFileInfo(file).absolutePath();
  QFile source(m_path);
  QByteArray bytes;
  if (source.open(QIODevice::ReadOnly)) bytes = source.readAll();
  // readAll has no failure value of its own, so error() is asked; it also catches a failed open.
  // Without it an empty or short array would be written over the chosen file.
  if (source.error() != QFile::NoError ||
      !files::WriteFileAtomically(file, bytes.constData(), size_t(bytes.size()))) {
    base::ReportError(this, {.id = IDS_CANNOT_SAVE, .style = win::MB_OK | win::MB_ICONEXCLAMATION, .args = {file}});
    // The dialog stays open after a failed save, so the user can choose another place.
    return;
  }
  m_savedPath = file;
  m_openAnother = IsItemChecked(IDC_RESULT_OPEN_ANOTHER);
  EndDialog(win::IDOK);
}
