#pragma once
// The wizard's five pages, in the sheet's order.
#include "quillet/optimize_run/ui/wizard_sheet.h"

// Welcome: the Global Optimized Palette yes/no, or Finish with the stored presets.
class COWSpal : public COWPage {
  Q_OBJECT
 public:
  explicit COWSpal(COWSheet* sheet);
  void OnSetActive() override;
  bool OnCommand(int id, int code) override;

 protected:
  bool OnWizardNext() override;
  bool OnWizardFinish() override;
  bool WithPresets() const override;
};

// The number of colours of the Global Optimized Palette, and dithering.
class COWClrs : public COWPage {
  Q_OBJECT
 public:
  explicit COWClrs(COWSheet* sheet);
  void OnSetActive() override;
  bool OnCommand(int id, int code) override;

 protected:
  bool OnWizardNext() override;

 private:
  void Initialise();
  bool m_initialised = false;
};

// Colour analysis, when there is no Global Optimized Palette.
class COWClrs2 : public COWPage {
  Q_OBJECT
 public:
  explicit COWClrs2(COWSheet* sheet);
  void OnSetActive() override;
  void OnKillActive() override;
};

// Redundant pixels and comment blocks.
class COWOption : public COWPage {
  Q_OBJECT
 public:
  explicit COWOption(COWSheet* sheet);
  void OnSetActive() override;
  void OnKillActive() override;
};

// The summary, and saving the choices as the default presets.
class COWDone : public COWPage {
  Q_OBJECT
 public:
  explicit COWDone(COWSheet* sheet);
  void OnSetActive() override;

 protected:
  bool OnWizardFinish() override;
};
