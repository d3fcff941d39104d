#pragma once
// The result of an optimisation: sizes and download times before and after, and what to do
// with the optimised file (save a copy, preview it, try other choices, or drop it).
#include "libs/dialogs/ui/dialog_base.h"

#include <cstdint>

class CResultDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  // `path`: the optimised file (a temporary file the caller removes).
  CResultDlg(uint32_t before, uint32_t after, const QString& path, bool offerAnotherTry, QWidget* owner);

  const QString& Path() const { return m_path; }
  const QString& SavedPath() const { return m_savedPath; }
  bool OpenAnother() const { return m_openAnother; }  // the check box as it was at saving

  bool OnCommand(int id, int code) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override { OnSaveAs(); }

 private:
  void OnSaveAs();

  uint32_t m_before, m_after;
  QString m_path;
  bool m_offerAnotherTry;
  QString m_savedPath;
  bool m_openAnother = false;
};
