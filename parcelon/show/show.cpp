/*
 * Runs a show as a small state machine: the animation, then an optional message, then an optional
 * address, then done. Begin must come first; after it Tick brings the picture, sound and position
 * up to the clock, and NextWakeMs says when the next Tick is due. Clicks, keys and the end of
 * playback all leave the animation through EndAnimation, which leads to ShowMessage or
 * OpenAddress. A refused address returns to the message stage once, in a plain box. m_stage
 * decides which calls have an effect, and a damaged frame jumps straight to Finish.
 */
#include "parcelon/show/show.h"

#include "parcelon/show/text_codec.h"

#include <algorithm>
#include <cmath>

namespace parcelon::show {
namespace {

constexpr int64_t kLogoFullMs = 1000;  // the logo is shown whole for the first second...
constexpr int64_t kLogoFadeMs = 500;   // ...then fades out over half a second
constexpr int64_t kMoveStepMs = 30;    // window moves while travelling, about 33 a second
constexpr int64_t kFadeStepMs = 40;
constexpr int kLogoMargin = 4;
constexpr int kProblemBoxWidth = 360, kProblemBoxHeight = 140;

// The logo's place: the bottom-right corner, at most a third of the window each way.
IntRect LogoRect(int w, int h, const RasterImage& logo) {
  if (logo.Empty()) return {};
  // The floor of 1 keeps the room usable in windows under 3 pixels.
  const int roomW = std::max(1, w / 3), roomH = std::max(1, h / 3);
  int lw = logo.Width(), lh = logo.Height();
  if (lw > roomW || lh > roomH) {
    // One factor for both sides keeps the proportions. A 200x100 logo in a 300x150 window has
    // 100x50 of room, so s is 0.5 and the logo lands at (196, 96). A logo that fits is not
    // enlarged.
    const double s = std::min(double(roomW) / lw, double(roomH) / lh);
    lw = std::max(1, int(lw * s)), lh = std::max(1, int(lh * s));
  }
  return {w - lw - kLogoMargin, h - lh - kLogoMargin, lw, lh};
}

std::vector<int> DelaysOf(const ShowPlan& plan) {
  return plan.frames ? plan.frames->DelaysMs() : std::vector<int>{100};
}

}  // namespace

// m_plan is declared before m_canvas and m_playback, so it is already filled when they read it;
// keep that member order. plan.frames must not be null.
CShow::CShow(ShowPlan plan, ShowSeams seams)
    : m_plan(std::move(plan)), m_seams(std::move(seams)), m_canvas(m_plan.frames->Width(), m_plan.frames->Height()),
      m_playback(DelaysOf(m_plan), m_plan.passes) {}

CShow::~CShow() {
  if (m_seams.audio) m_seams.audio->Stop();
}

void CShow::Report(const std::string& line) const {
  if (m_seams.report) m_seams.report(line);
}

void CShow::Begin() {
  const int w = m_plan.frames->Width(), h = m_plan.frames->Height();
  const IntRect area = m_seams.desktop->Area();
  m_from = PositionFor(m_plan.firstPosition, area, w, h, m_seams.random);
  m_to = PositionFor(m_plan.lastPosition, area, w, h, m_seams.random);
  m_at = m_from;
  // Playback and the logo's fade count from this same moment.
  m_start = m_seams.clock->NowMs();
  m_playback.Start(m_start);
  m_window = m_seams.desktop->CreateWindow(w, h);
  // Set before ShowFrame, which ends the show on a damaged frame; set afterwards, it would
  // overwrite Stage::Done.
  m_stage = Stage::Animation;
  if (!ShowFrame(0)) return;
  // The picture is presented before the window is shown, so it does not appear blank.
  Render(m_start);
  m_window->Show(m_from);
  m_soundPending = bool(m_plan.sound);
}

// Composes one frame onto the canvas without presenting it. A false result means Finish has
// already run, so callers must return at once.
bool CShow::ShowFrame(int index) {
  IndexedFrame frame;
  if (!m_plan.frames->Decode(index, frame)) {
    m_damaged = true;
    Report("the animation in the package is damaged (frame " + std::to_string(index + 1) + " cannot be decoded).");
    Finish();
    return false;
  }
  m_canvas.ShowFrame(index, frame);
  return true;
}

void CShow::Tick() {
  if (m_stage != Stage::Animation) return;
  const int64_t now = m_seams.clock->NowMs();
  if (m_soundPending && m_seams.audio) {
    // After the first frame is up: opening a sound font must not hold back the picture.
    m_soundPending = false;
    // The callback holds its own copy of the reporter rather than this show, since the output may
    // call it from another thread.
    const auto report = m_seams.report;
    m_seams.audio->Start(m_plan.sound, [report](const std::string& why) {
      if (report) report("the sound is not played: " + why + ".");
    });
  }
  // Cleared without an audio output too, or NextWakeMs would keep answering "now" and the caller
  // would spin.
  m_soundPending = false;
  const int before = m_playback.Frame();
  const int steps = m_playback.Advance(now);
  // Every step is composed in order (disposal depends on the frame before), shown or not.
  for (int i = 0, frame = before; i < steps; ++i) {
    // Wraps at the end of a pass: with 4 frames, 3 steps from frame 2 compose 3, 0 and 1.
    frame = frame + 1 == m_plan.frames->Count() ? 0 : frame + 1;
    if (!ShowFrame(frame)) return;
  }
  if (m_playback.Finished()) {
    EndAnimation();
    return;
  }
  // m_logoGone is set inside Render, so one last picture without the logo is still drawn after the
  // fade.
  if (steps > 0 || !m_logoGone) Render(now);  // a fading logo changes the picture too
  const IntPoint at = TravelPoint(m_from, m_to, m_playback.FirstPassProgress(now));
  if (!(at == m_at)) {
    m_at = at;
    m_window->Move(at);
  }
}

int64_t CShow::NextWakeMs() const {
  // No timed work in the other stages; they wait for a click or key.
  if (m_stage != Stage::Animation) return INT64_MAX;
  const int64_t now = m_seams.clock->NowMs();
  if (m_soundPending) return now;
  int64_t next = m_playback.NextDueMs();
  if (m_playback.FirstPassProgress(now) < 1.0 && !(m_from == m_to)) next = std::min(next, now + kMoveStepMs);
  if (!m_logoGone && !m_plan.logo.Empty()) next = std::min(next, now + kFadeStepMs);
  return next;
}

double CShow::LogoOpacity(int64_t now) const {
  if (m_plan.logo.Empty()) return 0;
  const int64_t t = now - m_start;
  if (t < kLogoFullMs) return 1;
  // At 1250 ms this gives 1 - 250/500 = 0.5; from 1500 ms on it stays 0.
  return std::max(0.0, 1.0 - double(t - kLogoFullMs) / double(kLogoFadeMs));
}

void CShow::Render(int64_t now) {
  // The logo goes onto m_shown, not the composed canvas, so it leaves no trace in later frames.
  m_shown = m_canvas.Canvas();
  const double opacity = LogoOpacity(now);
  if (opacity > 0) {
    DrawScaled(m_shown, LogoRect(m_shown.Width(), m_shown.Height(), m_plan.logo), m_plan.logo,
               uint32_t(std::lround(opacity * 255)));
  } else {
    m_logoGone = true;  // faded out for good
  }
  bool reshape = false;
  if (!m_seams.desktop->Translucent()) {
    std::vector<uint8_t> mask = OpaqueMask(m_shown);
    // m_mask starts empty, so the first picture's mask counts as a change and gives the window its
    // shape.
    reshape = mask != m_mask;
    if (reshape) m_mask = std::move(mask);
  }
  m_window->Present(m_shown, reshape);
}

void CShow::Click() {
  if (m_stage == Stage::Animation) EndAnimation();
  else if (m_stage == Stage::Message) OpenAddress();
}

void CShow::Key(ShowKey key) {
  // Enter does nothing during the animation; in the message stage either key closes it.
  if (key == ShowKey::Escape || m_stage == Stage::Message) Click();
}

void CShow::EndAnimation() {
  m_window->Hide();
  if (m_plan.message) ShowMessage();
  else OpenAddress();
}

void CShow::ShowMessage() {
  m_stage = Stage::Message;
  m_message = m_plan.message();
  const MessagePlan& m = *m_message;
  m_messageWindow = m_seams.desktop->CreateWindow(m.width, m.height);
  const RasterImage picture = RenderMessage(m.look, m.width, m.height, &m_messageLayout);
  // A new window has no shape yet, so one is asked for unless the desktop is translucent.
  m_messageWindow->Present(picture, !m_seams.desktop->Translucent());
  const IntRect area = m_seams.desktop->Area();
  m_messageWindow->Show({area.left + (area.width - m.width) / 2, area.top + (area.height - m.height) / 2});
}

void CShow::ShowAddressProblem(const std::string& address) {
  // The user still sees where the animation pointed, in a plain box closed like a message.
  Report("the address \"" + address + "\" is not a web or mail address and is not opened.");
  MessagePlan plan;
  plan.width = kProblemBoxWidth, plan.height = kProblemBoxHeight;
  plan.look.text = DecodeUtf8("This animation points to an address that is not opened:\n") + DecodePackageText(address);
  plan.look.font.height = -14;
  plan.look.textArea = {12, 12, kProblemBoxWidth - 24, kProblemBoxHeight - 24};
  // With the address gone, closing this box makes OpenAddress go straight to Finish instead of
  // showing the box again.
  m_plan.address.reset();
  m_plan.message = [plan] { return plan; };
  m_messageWindow.reset();
  ShowMessage();
}

void CShow::OpenAddress() {
  if (m_messageWindow) m_messageWindow->Hide();
  if (m_seams.audio) m_seams.audio->Stop();
  if (m_plan.address) {
    // A copy, because m_plan.address is reset below and in ShowAddressProblem while the text is
    // still in use.
    const std::string address = *m_plan.address;
    if (!IsOpenableAddress(address)) {
      ShowAddressProblem(address);
      return;
    }
    m_plan.address.reset();
    if (m_seams.urls && !m_seams.urls->Open(address)) Report("the browser could not be started.");
  }
  Finish();
}

void CShow::Finish() {
  // Either window may be missing here, for instance when the first frame is damaged or there is no
  // message.
  if (m_window) m_window->Hide();
  if (m_messageWindow) m_messageWindow->Hide();
  if (m_seams.audio) m_seams.audio->Stop();
  m_stage = Stage::Done;
}

}  // namespace parcelon::show
