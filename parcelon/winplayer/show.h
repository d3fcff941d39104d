#pragma once
// A show start to end on Windows: the animation in a borderless, topmost layered window
// without a taskbar button (per-pixel alpha, so transparent pixels are see-through), moved
// from the first-frame to the last-frame position over the first pass, with the logo in its
// corner; the sound while it plays; then the message window; then the web address.
// A click or Esc ends the animation (Esc also after a click on a see-through pixel has given
// the focus to the window below); a click, Enter or Esc closes the message.
#include "parcelon/format/package_reader.h"
#include "parcelon/show/playback.h"
#include "parcelon/winplayer/canvas.h"
#include "parcelon/winplayer/sound.h"

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

namespace parcelon::win {

class CShow {
 public:
  CShow(PackageBytes bytes, PackageLayout layout);
  ~CShow();

  // Reads what the show needs before anything is shown; the reason (the package is
  // damaged) when it cannot be shown.
  text::Expected<void, std::string> Begin();
  // Runs the message loop until the show has ended; the program's exit code.
  int Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l);

  text::Expected<void, std::string> OpenAnimation();
  void LoadLogo();
  HWND MakeWindow(const wchar_t* title, ShowPoint at, ShowSize size);
  void Present(HWND window, const Pixels& pixels, ShowSize size, ShowPoint at);
  void Bring(HWND window);
  void ReleaseDib();
  void Tick();
  void Schedule(int64_t now);
  void RenderFrame(int64_t now);
  const GifFrame& Decode(int index);
  void EndAnimation();
  void ShowMessage();
  void CloseMessage();
  void OpenAddress();
  void Finish();

  PackageBytes m_bytes;
  PackageLayout m_layout;
  std::string m_gif;  // the animation's bytes, read by m_reader
  CGifFrameReader m_reader;
  std::vector<GifFrame> m_controls;  // every frame without its pixels
  GifFrame m_current;
  int m_next = 0;  // the frame the reader reads next
  std::unique_ptr<CCanvas> m_canvas;
  std::unique_ptr<CPlayback> m_playback;
  Pixels m_logo;
  ShowSize m_logoSize;
  ShowRect m_area;  // the desktop's work area
  ShowPoint m_from, m_to, m_at;
  int64_t m_start = 0;
  HWND m_animation = nullptr, m_message = nullptr;
  CSound m_sound;
  HBITMAP m_dib = nullptr;  // the bitmap the windows are updated from
  HDC m_memory = nullptr;
  HGDIOBJ m_oldBitmap = nullptr;
  uint32_t* m_dibBits = nullptr;
  ShowSize m_dibSize;
  bool m_animationEnded = false, m_finished = false, m_firstShown = false;
};

}  // namespace parcelon::win
