#pragma once
// File Properties (template 134, the main window's): the logical screen, the background colour and the looping
// of the header, the size, offset, delay and removal method of the current frame. The
// looping, the delay and the removal method can be changed.
#include "libs/dialogs/ui/dialog_base.h"
#include "libs/imaging/cpalette.h"
#include "quillet/document/property_snapshot.h"

#include <QString>

class CGifHdr;
class CGifNode;

class CPropertiesDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  static constexpr int kValidatePauseMs = 1000;  // typing pauses this long before a check

  explicit CPropertiesDlg(QWidget* owner = nullptr);

  // The members from the header and the current frame.
  void Fill(const CGifHdr& header, const CGifNode& frame);
  // The values after OK, the frame's offset unchanged (the dialog cannot move it).
  document::FrameProperties Chosen() const;

  bool OnCommand(int id, int code) override;

  // Members, as the data exchange leaves them.
  platform::PALETTEENTRY m_backgroundColor{};
  int m_removalMethod = 0;  // 0..3, the chosen item's data
  int m_screenWidth = 0, m_screenHeight = 0;
  QString m_screenHeightText, m_screenWidthText, m_frameWidthText, m_frameHeightText;
  int m_left = 0, m_top = 0;
  int m_delay = 0;  // hundredths of a second
  bool m_infinite = false;
  int m_loopCount = 0;  // repetitions
  int m_backgroundIndex = 0;
  bool m_ready = false;  // edit reactions are ignored until the dialog is set up

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintSwatch(QWidget* swatch);
  void ValidateAfterPause(int editId, int openingValue);
  int EditValue(int editId, int openingValue) const;

  bool m_rewriting = false;  // the dialog itself is writing into an edit
};
