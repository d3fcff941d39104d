// The build procedure of the packager: checks in a fixed order, then the package writer.
#include "libs/common/format_text.h"
#include "libs/dialogs/modal.h"
#include "libs/platform/strings.h"
#include "libs/platform/system.h"
#include "libs/platform/win_types.h"
#include "parcelon/animation_check.h"
#include "parcelon/package_writer.h"
#include "parcelon/packager_options.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/parcelon_templates.h"
#include "parcelon/ui/packager_dlg.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace parcelon {

void CPackagerDlg::Refuse(int editId, int textId, int captionId) {
  Refuse(editId, platform::LoadString(textId), captionId);
}

void CPackagerDlg::Refuse(int editId, const QString& text, int captionId) {
  platform::MessageBeep(win::MB_OK);
  dialogs::Modal().MessageBox(this, text, platform::LoadString(captionId), win::MB_OK | win::MB_ICONEXCLAMATION);
  if (auto* edit = Item<QLineEdit>(editId)) {
    edit->selectAll();
    edit->setFocus();
  }
}

bool CPackagerDlg::ValidateGif() {
  if (!m_export) {  // in export mode the authoring program handed us its own file
    const QString path = GetItemText(IDC_GIF_EDIT);
    const QString found = FindFile(path, m_programFolder);
    if (found.isEmpty()) return Refuse(IDC_GIF_EDIT, IDS_GIF_MISSING, IDS_CAPTION_NOT_EXIST), false;
    if (!EndsWithNoCase(path, ".gif")) return Refuse(IDC_GIF_EDIT, IDS_BAD_GIF_TYPE, IDS_CAPTION_ACCESS), false;
    m_gifPath = found;
  }
  // The animation is copied as it is and decoded only by the player: a file it cannot show
  // is refused here rather than packed into a program that reports damage.
  if (const text::Expected<void, QString> packable = CheckPackedGif(m_gifPath); !packable) {
    const QString text = common::FormatText(platform::LoadString(IDS_GIF_NOT_PACKABLE), {m_gifPath, packable.error()});
    return Refuse(IDC_GIF_EDIT, text, IDS_CAPTION_ACCESS), false;
  }
  return true;
}

bool CPackagerDlg::ValidateSound() {
  // Sound is optional, so an empty path passes without a search.
  if (m_soundPath.isEmpty()) return true;
  const QString found = FindFile(m_soundPath, m_programFolder);
  if (found.isEmpty()) return Refuse(IDC_SOUND_EDIT, IDS_SOUND_MISSING, IDS_CAPTION_NOT_EXIST), false;
  const uint32_t kind = SoundKindOfPath(m_soundPath);
  if (!kind) return Refuse(IDC_SOUND_EDIT, IDS_BAD_SOUND_TYPE, IDS_CAPTION_ACCESS), false;
  m_soundKind = kind;
  // Replaces the typed path by the one found. OnOK reads the edit again on each attempt, so the
  // next search starts from the user's text.
  m_soundPath = found;
  return true;
}

bool CPackagerDlg::ValidateOutput() {
  if (m_outputPath.isEmpty()) return Refuse(IDC_OUTPUT_EDIT, IDS_NO_EXE_NAME, IDS_CAPTION_NOT_EXIST), false;
  if (!EndsWithNoCase(m_outputPath, ".exe"))
    return Refuse(IDC_OUTPUT_EDIT, IDS_BAD_EXE_TYPE, IDS_CAPTION_ACCESS), false;
  return true;
}

// Writes value only on success. On failure it reports the range with low and high filled in, and
// returns to the edit.
bool CPackagerDlg::ReadNumber(int editId, int low, int high, uint32_t& value) {
  int v = 0;
  if (ParseRangedInt(GetItemText(editId), low, high, &v)) {
    value = uint32_t(v);
    return true;
  }
  platform::MessageBeep(win::MB_OK);
  ShowMessage(common::FormatText(platform::LoadString(IDS_INTEGER_RANGE), {low, high}), win::MB_OK);
  if (auto* edit = Item<QLineEdit>(editId)) {
    edit->setFocus();
    edit->selectAll();
  }
  return false;
}

bool CPackagerDlg::FillTrailer(PackageTrailer& t) {
  t = PackageTrailer();
  std::copy(std::begin(m_constants.constants), std::end(m_constants.constants), t.constants);
  t.logoFlag = m_export ? 0 : 1;
  const bool centre = IsItemChecked(IDC_CENTRE);
  t.firstPosition = centre ? kPositionCentre : m_firstPosition;
  t.lastPosition = centre ? kPositionCentre : m_lastPosition;
  t.soundKind = m_soundKind;
  t.textColor = m_textColor;
  t.font = m_font;
  t.urlEnabled = IsItemChecked(IDC_URL_CHECK) ? 1 : 0;
  t.urlLength = uint32_t(GetItemText(IDC_URL).left(kMaxUrlChars).toUtf8().size());
  t.infiniteLoop = IsItemChecked(IDC_LOOP_FOREVER) ? 1 : 0;
  if (!t.infiniteLoop && !ReadNumber(IDC_LOOP_COUNT, 0, 65535, t.loopCount)) return false;
  t.defaultSize = IsItemChecked(IDC_DEFAULT_SIZE) ? 1 : 0;
  if (!t.defaultSize && !(ReadNumber(IDC_WIDTH, 50, 1000, t.width) && ReadNumber(IDC_HEIGHT, 50, 1000, t.height)))
    return false;
  return true;
}

void CPackagerDlg::OnOK() {
  // The fields hold full paths from here on: the files are the ones the user meant, and the
  // ready box names the program where it is.
  for (int id : {IDC_GIF_EDIT, IDC_SOUND_EDIT, IDC_OUTPUT_EDIT}) {
    if (id == IDC_GIF_EDIT && m_export) continue;
    const QString typed = GetItemText(id);
    const QString full = ResolveTypedPath(typed, m_startFolder, id != IDC_OUTPUT_EDIT);
    if (full != typed) SetItemText(id, full);
  }
  m_outputPath = GetItemText(IDC_OUTPUT_EDIT);
  const QString message = GetItemText(IDC_MESSAGE).left(kMaxMessageChars);
  const QString url = GetItemText(IDC_URL).left(kMaxUrlChars);
  m_soundPath = GetItemText(IDC_SOUND_EDIT);
  if (!ValidateGif() || !ValidateSound() || !ValidateOutput()) return;
  // What the folders' search found, in full.
  if (!m_export && GetItemText(IDC_GIF_EDIT) != m_gifPath) SetItemText(IDC_GIF_EDIT, m_gifPath);
  if (GetItemText(IDC_SOUND_EDIT) != m_soundPath) SetItemText(IDC_SOUND_EDIT, m_soundPath);
  if (QFileInfo::exists(m_outputPath)) {
    const QString question = common::FormatText(platform::LoadString(IDS_FILE_EXISTS), {m_outputPath});
    if (ShowMessage(question, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return;
  }
  PackageTrailer trailer;
  if (!FillTrailer(trailer)) return;

  PackageJob job;
  job.programFolder = m_programFolder;
  job.target = Target();
  job.outputPath = m_outputPath;
  job.gifPath = m_gifPath;
  job.soundPath = m_soundPath;
  job.urlText = url.toUtf8();
  job.messageText = message.toUtf8();
  job.styleIndex = m_styleIndex;
  job.styleName = m_styleName;
  job.stylePath = StylePath();
  job.onDeclined = [this] {
    auto* edit = Item<QLineEdit>(IDC_OUTPUT_EDIT);
    edit->setFocus();
    edit->selectAll();
  };
  const bool existed = QFileInfo::exists(m_outputPath);
  const files::FileResult written = WritePackage(job, trailer);
  if (written) {
    EndDialog(win::IDOK);  // the caller shows the "ready" box
    return;
  }
  const QString& reason = written.error().reason;
  // The program's message, then the system's reason on a line of its own.
  const QString text =
      platform::LoadString(IDS_WRITE_FAILED) + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason);
  dialogs::Modal().MessageBox(nullptr, text, platform::LoadString(IDS_CAPTION_ERROR), win::MB_OK | win::MB_ICONHAND);
  // The writer never leaves a partial file; this keeps a new name clear even if one appeared.
  if (!existed && QFileInfo::exists(m_outputPath)) QFile::remove(m_outputPath);
}

}  // namespace parcelon
