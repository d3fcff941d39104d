#pragma once
// Dialog 101: the packager. Options start at their defaults every time; OK validates them
// in a fixed order and builds the package.
#include "libs/dialogs/ui/dialog_base.h"
#include "parcelon/format/package_trailer.h"
#include "parcelon/package_writer.h"

#include <QString>

class QButtonGroup;

namespace parcelon {

class CDrawArea;

class CPackagerDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  // exportMode: started by the authoring program for `gifPath`.
  CPackagerDlg(bool exportMode, const QString& gifPath, const QString& programFolder, QWidget* owner = nullptr);

  bool OnCommand(int id, int code) override;

  const QString& OutputPath() const { return m_outputPath; }
  int StyleIndex() const { return m_styleIndex; }
  const QString& StyleName() const { return m_styleName; }
  const LOGFONTA& MessageFont() const { return m_font; }
  int PointSize() const { return m_pointSize; }
  uint32_t TextColor() const { return m_textColor; }
  uint32_t FirstPosition() const { return m_firstPosition; }
  uint32_t LastPosition() const { return m_lastPosition; }
  uint32_t SoundKind() const { return m_soundKind; }
  // What the package plays on, from the "Windows"/"Linux" choice.
  PackageTarget Target() const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // Start-up and state of the controls.
  void InitControls();
  bool FillStyleList();
  void OnStyleSelected();
  void EnableStyleControls();
  void UpdateSizeLabel();
  void RedrawStyleAreas();

  // Commands.
  bool OnEditChange(int id);
  void OnButton(int id);
  void BrowseGif();
  void BrowseSound();
  void BrowseOutput();
  void ChooseMessageFont();
  void ImportStyle();
  void ShowHelp();

  // Build procedure (OK) and its checks.
  bool ValidateGif();
  bool ValidateSound();
  bool ValidateOutput();
  bool ReadNumber(int editId, int low, int high, uint32_t& value);
  bool FillTrailer(PackageTrailer& trailer);
  void Refuse(int editId, int textId, int captionId);
  void Refuse(int editId, const QString& text, int captionId);
  int ShowMessage(const QString& text, unsigned style);
  QString Caption() const;

  // Drawings.
  void PaintPreview(QPainter& painter, const QRect& rect);
  void PaintFontText(QPainter& painter, const QRect& rect);
  void PaintSwatch(QPainter& painter, const QRect& rect);
  QString StylePath() const;

  const bool m_export;
  QString m_programFolder;  // with a trailing separator
  QString m_startFolder;    // the current folder when the dialog was made: relative paths mean it
  QString m_gifPath, m_soundPath, m_outputPath;
  QString m_outputFolder;  // where the output dialog starts
  QString m_sharedFolder;  // initial folder of the shared file-dialog record
  unsigned m_sharedFlags = 0;
  int m_styleIndex = 0;  // 0: "(None)"
  QString m_styleName;
  LOGFONTA m_font;
  int m_pointSize = 14;
  uint32_t m_textColor = 0;                          // 0x00BBGGRR
  uint32_t m_firstPosition = 9, m_lastPosition = 9;  // 9: random
  uint32_t m_soundKind = 0;                          // kind of the last sound file that passed validation
  PackageTrailer m_constants;                        // the four constants, set once
  CDrawArea* m_preview = nullptr;
  CDrawArea* m_fontText = nullptr;
  CDrawArea* m_swatch = nullptr;
  QButtonGroup* m_loopGroup = nullptr;
  QButtonGroup* m_sizeGroup = nullptr;
};

}  // namespace parcelon
