#pragma once
// The Optimization Wizard: a sheet of five pages collecting the six choices of a run. The
// page flow, the colours check and the summary are the plain rules of wizard_flow.h; the
// pages here only show and read controls.
#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/optimize/optimization_presets.h"

#include <QPixmap>
#include <QWizard>
#include <QWizardPage>

class CAGDoc;
class COWSheet;

// One page: its template's controls in a body that routes their commands here.
class COWPage : public QWizardPage {
  Q_OBJECT
 public:
  COWPage(COWSheet* sheet, int templateId);
  int TemplateId() const { return m_templateId; }
  dialogs::CDialogBase& Body() const { return *m_body; }
  COWSheet* Sheet() const { return m_sheet; }

  virtual void OnSetActive() {}
  virtual void OnKillActive() {}
  virtual bool OnCommand(int id, int code);

  int nextId() const override;
  bool validatePage() override;  // Next and Finish: the page's own checks

 protected:
  virtual bool OnWizardNext() { return true; }
  virtual bool OnWizardFinish() { return true; }
  // Whether "Optimize with presets" is checked (the first page's box).
  virtual bool WithPresets() const { return false; }

 private:
  COWSheet* m_sheet;
  int m_templateId;
  dialogs::CDialogBase* m_body;
};

class COWSheet : public QWizard {
  Q_OBJECT
 public:
  // Loads the stored presets into the working fields and the colour limit of `doc`.
  COWSheet(const CAGDoc& doc, QWidget* owner);

  optimize::OptimizationPresets& Fields() { return m_fields; }
  int ColorLimit() const { return m_colorLimit; }
  void SetColorLimit(int limit) { m_colorLimit = limit; }
  bool FinishedWithPresets() const { return m_finishedWithPresets; }
  void SetFinishedWithPresets(bool on) { m_finishedWithPresets = on; }
  bool SaveAsDefault() const { return m_saveAsDefault; }
  void SetSaveAsDefault(bool on) { m_saveAsDefault = on; }
  const QPixmap& SideBitmap() const { return m_sideBitmap; }

  COWPage* Page(int templateId) const;
  COWPage* ActivePage() const;
  // What the sheet's buttons show now.
  bool IsButtonShown(WizardButton which) const;

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnPageChanged(int id);

  optimize::OptimizationPresets m_fields;
  int m_colorLimit = 256;
  bool m_finishedWithPresets = false;
  bool m_saveAsDefault = false;
  QPixmap m_sideBitmap;
  int m_activeId = -1;
  bool m_placed = false;
};

namespace optimize {

// The bitmap with its greys and black and white following the palette's colours (button
// face, shadow, highlight and text), as classic dialog pictures do.
QPixmap LoadSysColorBitmap(int id, const QPalette& palette);

}  // namespace optimize
