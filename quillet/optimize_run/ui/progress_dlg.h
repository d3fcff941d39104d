#pragma once
// The progress dialog of an optimisation: runs the engine once it is up, shows each stage's
// text and bar, and lets Esc abort. While it exists it is the engine's progress slot.
#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/document/save_options.h"
#include "quillet/optimize/optimization_presets.h"
#include "quillet/optimize/progress_slot.h"
#include "quillet/optimize_run/optimization_run.h"

#include <QElapsedTimer>

class CAGDoc;

class CProgressDlg : public dialogs::CDialogBase, public optimize::IProgressSink {
  Q_OBJECT
 public:
  CProgressDlg(const CAGDoc& doc, const optimize::OptimizationPresets& presets, const QString& path,
               const document::PersonalCommentOption& personal, QWidget* owner);
  ~CProgressDlg() override;

  bool Result() const { return m_result; }  // the engine wrote the file
  bool Aborted() const { return m_abort; }
  // The engine stopped because the user asked it to (Esc, or the program quitting): a new
  // stage clears a request not yet seen, but not one the engine has answered.
  bool StoppedByUser() const { return m_stopped; }
  const optimize::CStageProgress& Progress() const { return m_progress; }

  void BeginStage(int textId, int range) override;
  bool StepOrAbort() override;
  void CompleteStage() override;
  bool OnCommand(int id, int code) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { m_abort = true; }  // Esc never closes the dialog: it asks the engine to stop

 private:
  void ShowBar();

  const CAGDoc& m_doc;
  optimize::OptimizationPresets m_presets;
  QString m_path;
  document::PersonalCommentOption m_personal;
  optimize::CStageProgress m_progress;
  bool m_abort = false;
  bool m_stopped = false;
  bool m_initialised = false;
  bool m_ran = false;
  bool m_result = false;
  QElapsedTimer m_sincePump;  // invalid until the first step has pumped
};
