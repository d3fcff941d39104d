#pragma once
// The Save As dialog: a save-file dialog with the extra check box quillet::IDC_SAVE_COMMENT "Save comment",
// shown through the modal seam.
#include "libs/dialogs/dialog_template.h"
#include "libs/dialogs/modal.h"

#include <QString>

class QWidget;

namespace editor {

// Template 129: the check box the Save As dialog adds below the standard controls.
const dialogs::DialogTemplate& SaveAsTemplate();
// Explorer-style dialog with a custom template (classic values).
constexpr unsigned kOfnEnableTemplate = 0x40;
constexpr unsigned kOfnExplorer = 0x80000;

}  // namespace editor

class CDlgSaveAs {
 public:
  CDlgSaveAs(QWidget* owner, const QString& path, bool saveComment);

  // win::IDOK with m_path and m_saveComment set, or win::IDCANCEL.
  int DoModal();
  dialogs::FileDialogRequest Request() const;

  QString m_path;      // initially the document's path
  bool m_saveComment;  // state of check box quillet::IDC_SAVE_COMMENT

 private:
  QWidget* m_owner;
};

namespace editor {

// ".gif" is appended to a file name whose extension is anything but "gif" (any case).
QString WithGifExtension(const QString& path);

}  // namespace editor
