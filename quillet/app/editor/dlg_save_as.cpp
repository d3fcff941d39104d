/*
 * Describes a save-file dialog with one extra check box, runs it through the modal seam and keeps
 * the answer. Request turns the current members into the dialog's starting state, and DoModal
 * writes the user's choices back into the same members. WithGifExtension is separate: DoModal does
 * not apply it, so a caller must do so itself.
 */
#include "quillet/app/editor/dlg_save_as.h"

#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/resources/quillet_ids.h"

#include <QFileInfo>

using namespace quillet;
using namespace editor;

namespace {}

const dialogs::DialogTemplate& editor::SaveAsTemplate() {
  static const dialogs::DialogTemplate kTemplate{
      IDD_SAVE_AS, "",    280,
      24,          false, {{IDC_SAVE_COMMENT, dialogs::ControlKind::CheckBox, "Save comment", 7, 4, 120, 12}}};
  return kTemplate;
}

CDlgSaveAs::CDlgSaveAs(QWidget* owner, const QString& path, bool saveComment)
    : m_path(path), m_saveComment(saveComment), m_owner(owner) {}

dialogs::FileDialogRequest CDlgSaveAs::Request() const {
  dialogs::FileDialogRequest r;
  r.owner = m_owner;
  r.save = true;
  r.filter = base::LoadMessageText(IDS_GIF_FILTER);
  r.defaultExtension = QStringLiteral("gif");
  r.initialPath = m_path;  // never cut: deep folders are as valid as shallow ones
  r.flags =
      kOfnExplorer | win::OFN_PATHMUSTEXIST | kOfnEnableTemplate | win::OFN_HIDEREADONLY | win::OFN_OVERWRITEPROMPT;
  // Takes the label from the template's first control, so the check box must stay first there.
  r.checkBoxText = QString::fromUtf8(SaveAsTemplate().controls.front().text);
  r.checkBoxState = m_saveComment;
  r.helpFile = base::Settings().helpFilePath;
  r.helpContext = HID_SAVE_AS;
  return r;
}

int CDlgSaveAs::DoModal() {
  const std::optional<dialogs::FileDialogResult> result = dialogs::Modal().FileDialog(Request());
  // An empty path counts as a cancel, and both members keep their old values.
  if (!result || result->path.isEmpty()) return win::IDCANCEL;
  m_path = result->path;
  m_saveComment = result->checkBoxState;
  return win::IDOK;
}

// Only the file name is searched, so a dot in a folder name does not count. "pic.png" becomes
// "pic.png.gif", while "pic.GIF" and "pic" come back unchanged.
QString editor::WithGifExtension(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return path;
  if (name.mid(dot + 1).compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0) return path;
  return path + QStringLiteral(".gif");
}
