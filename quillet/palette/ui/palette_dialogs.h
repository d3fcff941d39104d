#pragma once
// The small dialogs of the palette commands: the confirmation before a change that cannot be
// undone (140), Add (208) and Sort by (260). Gradient has its own file.
#include "libs/dialogs/ui/dialog_base.h"

// "Undoing this Palette operation is not supported": OK goes on, Cancel abandons.
class CConfirmPaletteDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  CConfirmPaletteDlg(bool showNextTime, QWidget* owner);
  bool ShowNextTime() const { return m_showNextTime; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool m_showNextTime;
};

// How many entries to add, 1..free; an other number keeps the dialog open after message 23003.
class CAddColorsDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  CAddColorsDlg(int freeEntries, QWidget* owner);
  int Count() const { return m_count; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int m_free;
  int m_count = 0;
};

// The key of Sort by (0 red .. 5 brightness, palette::SortKey).
class CSortByDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  CSortByDlg(int key, QWidget* owner);
  int Key() const { return m_key; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int m_key;
};
