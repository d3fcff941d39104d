#pragma once
// What a show reaches outside itself, behind interfaces a test replaces: the clock, the
// desktop's windows, the audio output and the address opener.
#include "parcelon/show/address_rule.h"
#include "parcelon/show/placement.h"
#include "parcelon/show/raster_image.h"
#include "parcelon/show/sample_source.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace parcelon::show {

class IShowClock {
 public:
  virtual ~IShowClock() = default;
  virtual int64_t NowMs() = 0;  // milliseconds on a steady clock
};

// A window without a frame, above the others, out of the taskbar; its see-through pixels
// either translucent (a compositor runs) or cut out by a shape made from the picture.
class IShowWindow {
 public:
  virtual ~IShowWindow() = default;
  // The picture to show now (the window's size); with `reshape` the shape is made again
  // from its opaque pixels (only asked for when they changed, and never when translucent).
  virtual void Present(const RasterImage& picture, bool reshape) = 0;
  virtual void Move(IntPoint topLeft) = 0;
  virtual void Show(IntPoint topLeft) = 0;  // mapped, raised and given the keyboard
  virtual void Hide() = 0;
};

class IShowDesktop {
 public:
  virtual ~IShowDesktop() = default;
  virtual std::unique_ptr<IShowWindow> CreateWindow(int width, int height) = 0;
  virtual bool Translucent() const = 0;  // see-through by alpha rather than by shape
  virtual IntRect Area() const = 0;      // where windows may go (without panels)
};

// Opens the sound (reads a WAVE file's header, loads a synthesiser), or says why it cannot.
using SoundOpener = std::function<SoundResult()>;

class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  // Opens the sound with `open` and plays it, away from the show's own work (a real output
  // does both on its own thread). When the sound cannot be opened or played (no audio device
  // at all is such a case) `failed` gets the reason once and the show goes on silently.
  virtual void Start(SoundOpener open, std::function<void(const std::string& why)> failed) = 0;
  virtual void Stop() = 0;
};

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace parcelon::show
