#pragma once
// One show of a package, start to end, without a window of its own: the animation (its
// frames composed as browsers do, the logo in a corner fading out after a second, the sound
// started once the first frame is up, the window travelling from the first to the last
// position over one pass), then the message window, then the web address. A click or Esc
// ends the animation early; a click, Enter or Esc closes the message. The desktop, the clock,
// the audio output and the opener are seams, so a test steps a whole show with its own clock.
#include "parcelon/show/frame_canvas.h"
#include "parcelon/show/message_box.h"
#include "parcelon/show/playback.h"
#include "parcelon/show/show_seams.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace parcelon::show {

// The animation's frames, decoded one at a time as they are shown.
class IFrameSource {
 public:
  virtual ~IFrameSource() = default;
  virtual int Count() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual std::vector<int> DelaysMs() const = 0;  // display time of each frame
  // Frame `index` with its pixels (valid until the next call); false when its data is
  // damaged.
  virtual bool Decode(int index, IndexedFrame& frame) = 0;
};

struct MessagePlan {
  int width = 0, height = 0;
  MessageLook look;
};

struct ShowPlan {
  std::unique_ptr<IFrameSource> frames;
  RasterImage logo;  // empty: none
  int passes = 1;    // 0: for ever
  uint32_t firstPosition = 0, lastPosition = 0;
  SoundOpener sound;  // empty: no sound
  // Made when the animation ends (drawing a style picture is not paid for at start-up);
  // empty: no message.
  std::function<MessagePlan()> message;
  std::optional<std::string> address;  // the web address to open at the end
};

struct ShowSeams {
  IShowClock* clock = nullptr;
  IShowDesktop* desktop = nullptr;
  IAudioOutput* audio = nullptr;  // null: silent
  IUrlOpener* urls = nullptr;
  std::function<uint32_t()> random;
  std::function<void(const std::string&)> report;  // one line for the user (stderr)
};

enum class ShowKey { Escape, Enter };

class CShow {
 public:
  CShow(ShowPlan plan, ShowSeams seams);
  ~CShow();

  // Places the animation window at the first position and shows frame 0.
  void Begin();
  // Brings frames, position and logo up to the clock's time.
  void Tick();
  // When Tick next has something to do (the clock's time).
  int64_t NextWakeMs() const;
  void Click();
  void Key(ShowKey key);

  bool Finished() const { return m_stage == Stage::Done; }
  // The animation data turned out damaged while playing: the show ended there.
  bool Damaged() const { return m_damaged; }

  // What the show is at, for tests and the program.
  bool AnimationVisible() const { return m_stage == Stage::Animation; }
  bool MessageVisible() const { return m_stage == Stage::Message; }
  int FrameShown() const { return m_playback.Frame(); }
  int PassShown() const { return m_playback.Pass(); }
  IntPoint FirstPosition() const { return m_from; }
  IntPoint LastPosition() const { return m_to; }
  IntPoint Position() const { return m_at; }
  const RasterImage& Shown() const { return m_shown; }
  const MessagePlan* Message() const { return m_message ? &*m_message : nullptr; }
  const TextLayout& MessageLayout() const { return m_messageLayout; }

 private:
  enum class Stage { Idle, Animation, Message, Done };

  void Render(int64_t now);
  double LogoOpacity(int64_t now) const;
  bool ShowFrame(int index);
  void EndAnimation();
  void ShowMessage();
  void ShowAddressProblem(const std::string& address);
  void OpenAddress();
  void Finish();
  void Report(const std::string& line) const;

  ShowPlan m_plan;
  ShowSeams m_seams;
  CFrameCanvas m_canvas;
  CPlayback m_playback;
  std::unique_ptr<IShowWindow> m_window, m_messageWindow;
  RasterImage m_shown;
  std::vector<uint8_t> m_mask;
  IntPoint m_from, m_to, m_at;
  int64_t m_start = 0;
  bool m_soundPending = false, m_logoGone = false, m_damaged = false, m_addressDone = false;
  Stage m_stage = Stage::Idle;
  std::optional<MessagePlan> m_message;
  TextLayout m_messageLayout;
};

}  // namespace parcelon::show
