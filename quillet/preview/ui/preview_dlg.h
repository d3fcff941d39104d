#pragma once
// The Preview dialog (template 270): plays a GIF file from disk as a viewer shows it, pass
// after pass as its looping block says, and steps through its frames by hand.
//
// Playing is a loop inside the Play command that waits for each frame's due time in the
// event loop, so Stop, Enter, Esc, the close box, the keys and the scroll bars go on working;
// they reach the loop only through the playing flag.
#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/preview/preview_file.h"

#include <QString>
#include <cstdint>
#include <functional>

class CPreviewView;

class CPreviewDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  // path: the file to play; fileSize: its size in bytes, as shown.
  CPreviewDlg(const QString& path, int fileSize, QWidget* owner = nullptr);
  ~CPreviewDlg() override;

  bool OnCommand(int id, int code) override;

  bool IsPlaying() const { return m_playing; }
  int CurrentFrame() const { return m_current; }
  const CPreviewFile& File() const { return m_file; }
  CPreviewFile& File() { return m_file; }
  CPreviewView* View() const { return m_view; }

  // Told after each frame put up while playing: the frame, its due time and when it was up
  // (ms of the tick clock). For measurements and tests.
  using FrameShownHook = std::function<void(int frame, uint32_t due, uint32_t shown)>;
  void SetFrameShownHook(FrameShownHook hook) { m_frameShown = std::move(hook); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void FitToImage();
  void UpdateButtons();
  void MoveTo(int frame);
  void Play();
  void PlayLoop();

  bool m_ready = false;
  QString m_path;
  int m_fileSize = 0;
  bool m_playing = false;
  int m_current = 0;
  CPreviewFile m_file;
  CPreviewView* m_view = nullptr;
  FrameShownHook m_frameShown;
};
