#pragma once
// The Compatibility Report (template 273): one button per problem found before a save,
// packed from the top; Continue goes on with the save, Abort and Esc stop it.
#include "libs/platform/ui/dialog_base.h"
#include "quillet/document/compatibility.h"

const platform::DialogTemplate& CompatReportTemplate();

class CDlgCompatReport : public platform::CDialogBase {
  Q_OBJECT
 public:
  static constexpr int kIdLocalPalette = 1205;
  static constexpr int kIdPreviousState = 1206;
  static constexpr int kIdInterlaced = 1207;
  static constexpr int kIdUserInput = 1314;
  static constexpr int kIdComments = 1208;
  static constexpr int kIdDontShow = 1212;
  static constexpr int kIdAbort = 1213;

  CDlgCompatReport(const CompatibilityProblems& problems, QWidget* owner = nullptr);

  bool OnCommand(int id, int code) override;

 protected:
  bool OnInitDialog() override;

 private:
  void Layout();

  CompatibilityProblems m_problems;
};

// Shows the report modally; true when the user chose Continue.
bool RunCompatReport(const CompatibilityProblems& problems, QWidget* owner);
