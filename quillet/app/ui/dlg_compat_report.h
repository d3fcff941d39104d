#pragma once
// The Compatibility Report (template 273): one button per problem found before a save,
// packed from the top; Continue goes on with the save, Abort and Esc stop it.
#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/document/compatibility.h"

namespace editor {

const dialogs::DialogTemplate& CompatReportTemplate();

}  // namespace editor

class CDlgCompatReport : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  CDlgCompatReport(const document::CompatibilityProblems& problems, QWidget* owner = nullptr);

  bool OnCommand(int id, int code) override;

 protected:
  bool OnInitDialog() override;

 private:
  void Layout();

  document::CompatibilityProblems m_problems;
};

namespace editor {

// Shows the report modally; true when the user chose Continue.
bool RunCompatReport(const document::CompatibilityProblems& problems, QWidget* owner);

}  // namespace editor
