// Zoomed pictures past 32000 view pixels draw every part where the mapping puts it.
#include "tests/image/ui/view_fixture.h"

#include <QScrollBar>

using namespace imageuitest;

namespace {

struct WideCase {
  const char* name;
  ZPoint screen;
  bool horizontal;  // which bar is scrolled
  double at;        // scroll position as a share of the bar's range
};

class WideViewTest : public ::testing::TestWithParam<WideCase> {};

// A 5000 × 30 frame (or 30 × 5000) at 8X, striped every 7 pixels along its long side with
// colours 1..4: whatever part is scrolled into view shows the stripes of that part.
TEST_P(WideViewTest, EveryScrolledPartShowsItsOwnPixels) {
  const WideCase& c = GetParam();
  Fixture f(c.screen, PixelBox{0, 0, c.screen.x, c.screen.y}, {300, 200});
  uint8_t* pixels = f.Node()->GetPixels();
  for (int y = 0; y < c.screen.y; ++y)
    for (int x = 0; x < c.screen.x; ++x) pixels[y * c.screen.x + x] = uint8_t(1 + ((c.horizontal ? x : y) / 7) % 4);
  for (int i = 0; i < 7; ++i) f.wnd->ZoomIn();
  ASSERT_EQ(f.wnd->Zoom(), 8);
  QScrollBar* bar = c.horizontal ? f.wnd->horizontalScrollBar() : f.wnd->verticalScrollBar();
  bar->setValue(int(bar->maximum() * c.at));
  const QImage shot = f.Grab();
  const PixelBox image = f.wnd->GetImageRect();
  int wrong = 0, checked = 0;
  // One pixel in from the edges: the frame's dotted outline runs along them.
  for (int y = image.top + 1; y < image.bottom - 1; y += 5) {
    for (int x = image.left + 1; x < image.right - 1; x += 5) {
      const ZPoint p = f.wnd->ScreenToImage(ZPoint{x, y});
      const int along = c.horizontal ? p.x : p.y;
      ++checked;
      const bool bad = shot.pixel(x, y) != Rgb(1 + (along / 7) % 4);
      if (bad && wrong++ < 3) ADD_FAILURE() << "window (" << x << ", " << y << ") image " << along;
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Zoomed, WideViewTest,
                         ::testing::Values(WideCase{"wide_left", {5000, 30}, true, 0.0},
                                           WideCase{"wide_past_32000", {5000, 30}, true, 0.85},
                                           WideCase{"wide_right_end", {5000, 30}, true, 1.0},
                                           WideCase{"tall_bottom_end", {30, 5000}, false, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
