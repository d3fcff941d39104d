/*
 * Runs the show on one thread's message loop. Begin loads the package and shows frame 0; after
 * that each timer message leads to Tick, which composes, moves or repaints and sets the next
 * timer. The end of the animation leads to the message box if there is a message, then to the
 * address, and Finish posts the quit message that ends Run. The flags m_animationEnded and
 * m_finished keep late clicks, keys and timers from repeating a stage. Run needs a Begin that
 * succeeded.
 */
#include "parcelon/winplayer/show.h"

#include "libs/text/printable_text.h"
#include "parcelon/format/show_geometry.h"
#include "parcelon/show/address_rule.h"
#include "parcelon/show/placement.h"
#include "parcelon/winplayer/pictures.h"
#include "parcelon/winplayer/text_out.h"

#include <algorithm>

#include <shellapi.h>

namespace parcelon::win {
namespace {

constexpr wchar_t kWindowClass[] = L"ParcelonShow";
constexpr UINT_PTR kTimer = 1;
constexpr int kEscapeHotKey = 1;
constexpr int64_t kMoveStepMs = 30;  // window moves while travelling, about 33 a second
constexpr int64_t kFadeStepMs = 40;

// The performance counter does not follow changes of the system clock, so setting the clock cannot
// make the animation jump or stall.
int64_t NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return int64_t(now.QuadPart * 1000 / frequency.QuadPart);
}

// A small xorshift generator seeded once. The process id helps to separate players started in the
// same clock tick.
uint32_t RandomNumber() {
  static uint32_t state = uint32_t(GetTickCount64()) ^ (GetCurrentProcessId() << 16) ^ 0x9E3779B9u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Plays of the animation, counted as the Linux player counts them: the loop number is how
// many times it is played again after the first; 0 for ever.

ShowPoint Point(show::IntPoint p) { return {p.x, p.y}; }

// The address without the spaces typed around it.
std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r\n\f\v");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n\f\v") - begin + 1);
}

ShowRect WorkArea() {
  // Starts as the whole primary screen, which stands in if the work area cannot be read.
  RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

std::string Place(const char* what, ShowPoint at, ShowSize size) {
  return std::string(what) + " at " + std::to_string(at.x) + "," + std::to_string(at.y) + " size " +
         std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool BenchFirstFrame() {
  wchar_t value[32] = {};
  return GetEnvironmentVariableW(L"PARCELON_PLAYER_BENCH", value, 32) > 0 && std::wstring(value) == L"first-frame";
}

}  // namespace

CShow::CShow(PackageBytes bytes, PackageLayout layout) : m_bytes(std::move(bytes)), m_layout(layout) {}

CShow::~CShow() {
  m_sound.Stop();
  ReleaseDib();
  // Destroying a window sends it messages, which reach Handle through the stored pointer; it is
  // done here, while the members still exist.
  if (m_message) DestroyWindow(m_message);
  if (m_animation) DestroyWindow(m_animation);
}

text::Expected<void, std::string> CShow::Begin() {
  if (m_layout.style.Present() && m_layout.trailer.styleKind == kKindGif) {
    // A style picture's own size is the message box's: one beyond the budget would take
    // gigabytes later, when the box is drawn; the package is refused before anything shows.
    const std::string head = ReadBlock(m_bytes, {m_layout.style.offset, std::min<uint32_t>(m_layout.style.size, 10)});
    // Ten bytes reach the end of the width and height fields, so the picture itself is not read
    // yet.
    if (GifScreenPixels(reinterpret_cast<const uint8_t*>(head.data()), head.size()) > kMaxFramePixels)
      return text::Unexpected(std::string("The message box picture in the package is damaged."));
  }
  if (text::Expected<void, std::string> opened = OpenAnimation(); !opened) return opened;
  LoadLogo();

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &CShow::WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));  // IDC_HAND: a click ends it
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);

  m_area = WorkArea();
  const ShowSize size = m_canvas->Size();
  const show::IntRect area{m_area.left, m_area.top, m_area.width, m_area.height};
  // The positions depend on the canvas size, so the animation has to be open by now. Both are
  // settled once, and the window travels from one to the other during the first pass.
  m_from = Point(show::PositionFor(m_layout.trailer.firstPosition, area, size.width, size.height, RandomNumber));
  m_to = Point(show::PositionFor(m_layout.trailer.lastPosition, area, size.width, size.height, RandomNumber));
  m_at = m_from;
  m_animation = MakeWindow(L"Parcelon animation", m_from, size);
  if (!m_animation) return text::Unexpected(std::string("The animation window cannot be made."));
  // One start time serves the playback, the travel and the logo's fading, which keeps them in
  // step.
  m_start = NowMs();
  m_playback->Start(m_start);
  m_canvas->ShowFrame(0, Decode(0));
  // The window is created hidden and gets its pixels before Bring shows it, so it never appears
  // empty.
  RenderFrame(m_start);
  Bring(m_animation);
  Trace(Place("area", {m_area.left, m_area.top}, {m_area.width, m_area.height}));
  Trace(Place("frame 0", m_at, size));
  // Sound is optional: a failure is reported and the show goes on.
  if (const text::Expected<void, std::string> sound = m_sound.Start(m_bytes, m_layout); !sound)
    ReportToStderr("the sound is not played: " + sound.error() + ".");
  if (BenchFirstFrame()) {
    // The quit message is queued already, so a following Run returns without playing further.
    Finish();
    return {};
  }
  Schedule(m_start);
  return {};
}

text::Expected<void, std::string> CShow::OpenAnimation() {
  m_gif = ReadBlock(m_bytes, m_layout.gif);
  const auto* data = reinterpret_cast<const uint8_t*>(m_gif.data());
  // The first walk collects every frame's rectangle, delay and disposal without asking for pixels.
  // Decode fetches pixels later, one frame at a time, so a long animation is not held in memory
  // unpacked.
  if (m_reader.Open(data, m_gif.size(), kAnimationLimits))
    for (GifFrame frame; m_reader.Next(frame, false);) m_controls.push_back(frame);
  m_reader.Rewind();
  ShowSize size;
  if (!m_controls.empty()) size = CanvasSizeOf(m_reader.Screen(), m_controls.front());
  // The empty test comes first because the later ones read the first frame.
  if (m_controls.empty() || size.Empty() ||
      CanvasPixels(m_reader.Screen(), m_controls.front()) > kAnimationLimits.screenPixels)
    return text::Unexpected(std::string("The animation in the package is damaged."));
  m_canvas = std::make_unique<CCanvas>(size);
  std::vector<int> delays;
  for (const GifFrame& f : m_controls) delays.push_back(FrameDelayMs(f.delay));
  m_playback = std::make_unique<CPlayback>(delays, PlaysOf(m_layout.trailer));
  return {};
}

void CShow::LoadLogo() {
  if (!m_layout.logo.Present()) return;
  const std::string bytes = ReadBlock(m_bytes, m_layout.logo);
  GifPicture logo;
  if (ReadGifFrames(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), logo))
    m_logo = FirstFrame(logo, &m_logoSize);
  if (m_logo.empty()) ReportToStderr("the logo is damaged and is left out.");
}

// The reader only moves forward, and m_next is the frame it would give next. After frame 4, asking
// for 7 skips 5 and 6, while asking for 0 rewinds. The reference points at m_current and holds
// that frame only until the next call.
const GifFrame& CShow::Decode(int index) {
  if (index < m_next) {
    m_reader.Rewind();
    m_next = 0;
  }
  GifFrame skipped;
  while (m_next < index && m_reader.Next(skipped, false)) ++m_next;
  // A frame that cannot be decoded is replaced by its record without pixels: the canvas draws
  // nothing for it but still remembers its rectangle and disposal.
  if (!m_reader.Next(m_current, true)) m_current = m_controls[size_t(std::clamp(index, 0, int(m_controls.size()) - 1))];
  m_next = index + 1;
  return m_current;
}

HWND CShow::MakeWindow(const wchar_t* title, ShowPoint at, ShowSize size) {
  HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWindowClass, title, WS_POPUP, at.x,
                                at.y, size.width, size.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Messages sent during creation arrive before this pointer is set and get the default handling.
  if (window) SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(this));
  return window;
}

// Both windows share the one bitmap, which is rebuilt when the size changes. `pixels` must hold
// exactly `size`, since the copy runs for its whole length.
void CShow::Present(HWND window, const Pixels& pixels, ShowSize size, ShowPoint at) {
  // One bitmap kept while the size stays: a frame costs a copy, not a new bitmap.
  if (!m_dib || !(m_dibSize == size)) {
    ReleaseDib();
    m_dib = MakeDib(size, &m_dibBits);
    m_dibSize = size;
    m_memory = CreateCompatibleDC(nullptr);
    if (!m_dib || !m_memory) {
      ReleaseDib();
      return;
    }
    m_oldBitmap = SelectObject(m_memory, m_dib);
  }
  std::copy(pixels.begin(), pixels.end(), m_dibBits);
  HDC screen = GetDC(nullptr);
  POINT dest{at.x, at.y}, source{0, 0};
  SIZE extent{size.width, size.height};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Position, size and picture change in this single call, so a travelling window does not show
  // the new frame at its old place. The blend mode expects premultiplied pixels.
  UpdateLayeredWindow(window, screen, &dest, &extent, m_memory, &source, 0, &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
}

void CShow::ReleaseDib() {
  // The DC lets go of the bitmap before either is deleted. Everything is reset afterwards, so a
  // second call does nothing.
  if (m_memory) {
    if (m_oldBitmap) SelectObject(m_memory, m_oldBitmap);
    DeleteDC(m_memory);
  }
  if (m_dib) DeleteObject(m_dib);
  m_memory = nullptr;
  m_dib = nullptr;
  m_oldBitmap = nullptr;
  m_dibBits = nullptr;
  m_dibSize = {};
}

void CShow::Bring(HWND window) {
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  // Windows may refuse the foreground to a program started in the background: then Esc
  // reaches the window as a hot key until it is activated.
  if (GetForegroundWindow() != window) RegisterHotKey(window, kEscapeHotKey, 0, VK_ESCAPE);
}

void CShow::RenderFrame(int64_t now) {
  const ShowSize size = m_canvas->Size();
  const double opacity = m_logo.empty() ? 0 : LogoOpacity(now - m_start);
  if (opacity > 0) {
    // The logo goes onto a copy. Drawn on the canvas itself it would remain there and mix into the
    // following frames.
    Pixels shown = m_canvas->Bits();
    DrawOver(shown, size, m_logo, m_logoSize, LogoRect(size, m_logoSize), opacity);
    Present(m_animation, shown, size, m_at);
  } else {
    // An empty logo also tells Tick and Schedule that no fade steps are needed any more.
    m_logo.clear();  // faded out for good
    Present(m_animation, m_canvas->Bits(), size, m_at);
  }
}

void CShow::Tick() {
  if (m_animationEnded) return;
  const int64_t now = NowMs();
  const int before = m_playback->Frame();
  const int steps = m_playback->Advance(now);
  // Every step is composed in order (disposal depends on the frame before), shown or not.
  for (int i = 0, frame = before; i < steps; ++i) {
    // Wraps to frame 0 after the last one: with 5 frames, 3 steps from frame 3 compose 4, 0 and 1.
    // Several steps are due when a timer came late.
    frame = frame + 1 == int(m_controls.size()) ? 0 : frame + 1;
    m_canvas->ShowFrame(frame, Decode(frame));
  }
  if (m_playback->Finished()) {
    EndAnimation();
    return;
  }
  const ShowPoint at =
      Point(show::TravelPoint({m_from.x, m_from.y}, {m_to.x, m_to.y}, m_playback->FirstPassProgress(now)));
  // A new picture is presented together with its position. If only the position changed, moving
  // the window is enough, and if neither did, just the timer is set again.
  if (steps > 0 || !m_logo.empty()) {
    m_at = at;
    RenderFrame(now);  // a fading logo changes the picture too
    if (steps > 0) Trace(Place(("frame " + std::to_string(m_playback->Frame())).c_str(), m_at, m_canvas->Size()));
  } else if (!(at == m_at)) {
    m_at = at;
    SetWindowPos(m_animation, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  }
  Schedule(now);
}

// Takes the earliest of the next frame, the next travel step and the next fade step. With a frame
// due in 100 ms, a travelling window wakes after 30 ms, and one that only fades its logo after 40.
// An overdue frame still waits the shortest timer Windows allows.
void CShow::Schedule(int64_t now) {
  int64_t next = m_playback->NextDueMs();
  if (m_playback->FirstPassProgress(now) < 1.0 && !(m_from == m_to)) next = std::min(next, now + kMoveStepMs);
  if (!m_logo.empty()) next = std::min(next, now + kFadeStepMs);
  SetTimer(m_animation, kTimer, UINT(std::clamp<int64_t>(next - now, USER_TIMER_MINIMUM, 1 << 30)), nullptr);
}

void CShow::EndAnimation() {
  if (m_animationEnded) return;
  // Set before the window is hidden, because hiding sends messages that can come back into this
  // object. The sound is not stopped here: it may go on under the message box until OpenAddress.
  m_animationEnded = true;
  KillTimer(m_animation, kTimer);
  ShowWindow(m_animation, SW_HIDE);
  Trace("animation ended");
  if (m_layout.message.Present()) ShowMessage();
  else OpenAddress();
}

void CShow::ShowMessage() {
  const PackageTrailer& t = m_layout.trailer;
  std::string style;
  ShowSize pictureSize;
  if (m_layout.style.Present()) {
    style = ReadBlock(m_bytes, m_layout.style);
    pictureSize = StylePictureSize(style, t.styleKind);
  }
  // pictureSize stays empty without a usable style, and the window's size then has to come from
  // the trailer alone.
  const ShowSize size = MessageWindowSize(t, pictureSize);
  Pixels pixels = RenderStylePicture(style, t.styleKind, size);
  if (pixels.empty()) {
    if (m_layout.style.Present())
      ReportToStderr("the message box picture cannot be drawn; the message is shown on a plain box.");
    pixels = PlainBox(size);
  }
  DrawMessageText(pixels, size, ReadBlock(m_bytes, m_layout.message), t.font, t.textColor,
                  TextBoxRect(t.constants, size));
  // Centred in the work area: a box 400 wide in an area 1920 wide starts 760 from its left edge.
  const ShowPoint at{m_area.left + (m_area.width - size.width) / 2, m_area.top + (m_area.height - size.height) / 2};
  m_message = MakeWindow(L"Parcelon message", at, size);
  if (!m_message) {
    // Without a window nobody could close the message, so the show moves on and still ends.
    OpenAddress();
    return;
  }
  Present(m_message, pixels, size, at);
  Bring(m_message);
  Trace(Place("message", at, size));
}

void CShow::CloseMessage() {
  if (!m_message || m_finished) return;
  ShowWindow(m_message, SW_HIDE);
  Trace("message closed");
  OpenAddress();
}

void CShow::OpenAddress() {
  if (m_finished) return;
  m_sound.Stop();
  if (m_layout.url.Present()) {
    const std::string text = ReadBlock(m_bytes, m_layout.url);
    if (show::IsOpenableAddress(text)) {
      const std::wstring url = Wide(Trimmed(text));
      const auto result =
          reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
      // ShellExecute reports success with a value above 32.
      if (result <= 32) ReportToStderr("the browser could not be started.");
      Trace("address opened " + text::PrintableText(text));
    } else {
      // Only web and mail addresses are opened; the user still sees where it pointed.
      ReportToStderr("the address \"" + text + "\" is not a web or mail address and is not opened.");
      Trace("address not opened");
      const std::wstring box = L"This animation points to an address that is not opened:\n" + Wide(text);
      MessageBoxW(nullptr, box.c_str(), L"Parcelon", MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    }
  }
  // Reached with an opened, a refused or an absent address, so the message loop ends in each case.
  Finish();
}

void CShow::Finish() {
  if (m_finished) return;
  m_finished = true;
  m_sound.Stop();
  Trace("end");
  PostQuitMessage(0);
}

int CShow::Run() {
  MSG message;
  // GetMessage gives 0 for the quit message and -1 for an error; the loop stops on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return int(message.wParam);
}

LRESULT CALLBACK CShow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* show = reinterpret_cast<CShow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return show ? show->Handle(window, message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT CShow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
  // One handler serves both windows; whatever is not the animation counts as the message box.
  const bool animation = window == m_animation;
  auto close = [&] {
    if (animation) EndAnimation();
    else CloseMessage();
  };
  switch (message) {
    case WM_TIMER:
      if (animation && w == kTimer) {
        // Windows timers repeat. Stopping this one first makes it fire once, and Tick sets the
        // next if the show goes on.
        KillTimer(window, kTimer);
        Tick();
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: close(); return 0;
    case WM_KEYDOWN:
      // Esc ends either stage, Enter only the message box.
      if (w == VK_ESCAPE || (!animation && w == VK_RETURN)) close();
      return 0;
    case WM_ACTIVATE:
      // A click on a see-through pixel goes to the window below and takes the focus with
      // it: while the show's window is not active, Esc still reaches it as a hot key.
      if (LOWORD(w) == WA_INACTIVE) RegisterHotKey(window, kEscapeHotKey, 0, VK_ESCAPE);
      else UnregisterHotKey(window, kEscapeHotKey);
      return 0;
    case WM_HOTKEY:
      // A hot key press may still be queued when its window has been hidden; it must not close
      // anything then.
      if (w == kEscapeHotKey && IsWindowVisible(window)) close();
      return 0;
    case WM_SHOWWINDOW:
      // Gives Esc back to the other programs as soon as the window is hidden.
      if (!w) UnregisterHotKey(window, kEscapeHotKey);
      break;
    default: break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace parcelon::win
