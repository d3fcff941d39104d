#pragma once
// The editor's main window: hosts the picture, the palette and the frame controls and turns
// buttons, keys and the children's notifications into calls on the document and windows.
#include "libs/platform/cpalette.h"
#include "libs/platform/ui/dialog_base.h"

#include <QString>
#include <QSize>

class CEditorDlg : public platform::CDialogBase {
  Q_OBJECT
 public:
  explicit CEditorDlg(const QString& commandLinePath = QString(), QWidget* owner = nullptr);
  ~CEditorDlg() override;

  bool OnCommand(int id, int code) override;
  // Enabling rules of every document command.
  void RefreshControls();
  // Title: "Quillet", and " - (nX)" with the zoom when a document is open.
  void UpdateTitle();
  QString TitleText() const;

  const platform::CPalette& WorkingPalette() const { return m_palette; }
  int WorkingPaletteCount() const { return m_paletteCount; }
  QSize MinimumTrackSize() const { return m_minSize; }
  bool IsReady() const { return m_ready; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnOptions();
  void OnHelp();
  void LayOut(const QSize& size);

  QString m_path;             // full path of the open file
  QString m_commandLinePath;  // opened as soon as the window is up
  platform::CPalette m_palette;  // working palette of the current frame (256 entries)
  int m_paletteCount = 0;        // entries in use
  uint8_t m_foreground = 0;
  uint8_t m_background = 1;
  int m_transparentShown = -1;
  QSize m_minSize;    // the size after start-up: the window never gets smaller
  QSize m_lastSize;   // size of the last layout
  bool m_ready = false;
  bool m_previewing = false;
  bool m_settingNumbers = false;
};
