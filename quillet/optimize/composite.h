#pragma once
// What a browser shows of an animation, frame by frame: each frame drawn over what the
// earlier ones left (disposal applied, transparent pixels showing what lies beneath), the
// canvas starting transparent and disposal 2 clearing to transparent. Used to check that
// an optimisation changed nothing a viewer sees, and to measure what a lossy one changed.
#include "libs/text/expected.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CAGDoc;

namespace optimize {

struct CompositeFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;   // width × height indices
  std::vector<uint32_t> colors;  // the frame's palette, 0x00RRGGBB; indices past it are black
  int transparentIndex = -1;     // -1 = none
  int disposal = 0;              // 0/1 keep, 2 clear to transparent, 3 restore previous
  int delay = 0;                 // hundredths of a second
};

struct CompositeInput {
  int screenWidth = 0, screenHeight = 0;
  std::vector<CompositeFrame> frames;
};

// A part of the screen, in screen pixels.
struct CompositeRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// The part of the screen any frame draws on: nothing outside it ever changes, so work on
// an animation can be clipped to it however large the screen its header declares.
CompositeRect FramesBounds(const CompositeInput& input);

// Canvases larger than this (pixels; 4 bytes each, up to four canvases at once) are not
// composited: the figure is refused rather than allocated.
constexpr int64_t kMaxCompositePixels = int64_t(1) << 24;

// One image as it is on screen; pixels 0xAARRGGBB with alpha 0 (value 0) for transparent.
struct ShownImage {
  std::vector<uint32_t> pixels;  // screenWidth × screenHeight
  int delay = 0;
};

// Steps through an animation one shown image at a time, keeping only the canvas (and the
// saved canvas of a frame restored to previous).
class CCompositor {
 public:
  explicit CCompositor(const CompositeInput& input);  // the whole screen
  // Only `window` of the screen; Image() is then window.width × window.height.
  CCompositor(const CompositeInput& input, const CompositeRect& window);
  // Draws the next frame; false when there is none left.
  bool Next();
  // The canvas the next frame is drawn on: the one before it disposed of. Frames may be added
  // to the input as the steps go (lossy coding composites what it has written so far).
  const std::vector<uint32_t>& Beneath();
  const std::vector<uint32_t>& Image() const { return m_canvas; }
  int Delay() const { return m_delay; }

 private:
  void DisposePrevious();

  const CompositeInput& m_input;
  CompositeRect m_window;
  size_t m_next = 0;
  bool m_disposed = false;  // the frame before m_next disposed of already (Beneath)
  int m_delay = 0;
  std::vector<uint32_t> m_canvas, m_saved;
};

// Every shown image at once (small animations, tests).
std::vector<ShownImage> CompositeFrames(const CompositeInput& input);

// Consecutive identical images become one, their delays added: two animations a viewer
// cannot tell apart give equal timelines.
std::vector<ShownImage> MergeTimeline(std::vector<ShownImage> images);

// How long a browser shows a frame, in hundredths: it shows delays of 0 and 1 as 10.
constexpr int BrowserDelay(int delay) { return delay <= 1 ? 10 : delay; }

// The timeline as a browser plays it: every image (not yet merged) for its BrowserDelay,
// then merged as MergeTimeline does.
std::vector<ShownImage> BrowserTimeline(std::vector<ShownImage> images);

// The document's frames for compositing, as the editor holds them.
CompositeInput CompositeInputFromDocument(const CAGDoc& doc);

// Reads a GIF file (giflib) for compositing, or says why it cannot be read.
text::Expected<CompositeInput, QString> LoadCompositeInput(const QString& path);
text::Expected<CompositeInput, QString> LoadCompositeInputFromBytes(const QByteArray& bytes);

// Mean PSNR (dB) of `test`'s images against `reference`'s, both flattened over
// `background` (0x00RRGGBB); each reference image is paired with the test image on screen
// at the same moment. Identical images count as `cap` dB. Both timelines must have the
// same screen size; returns -1 otherwise, and kTooLarge when the part of the screen the
// frames cover is above kMaxCompositePixels. Only that part is composited.
constexpr double kTooLarge = -2;
double MeanPsnr(const CompositeInput& reference, const CompositeInput& test, uint32_t background, double cap = 99.0);

}  // namespace optimize
