/*
 * Checks how the view maps picture pixels to the window, by grabbing what it painted and comparing
 * single pixels, and how zooming, scrolling, the scroll bars and failed paints behave. Positive
 * zoom values enlarge and negative ones reduce, so -2 means half size; the scale goes from 1
 * straight to -2. A picture smaller than the window is centred, a larger one scrolls. Expected
 * positions come either from numbers worked out by hand or from the view's own mapping functions.
 */
#include "quillet/image/ui/image_edit_wnd.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "libs/imaging/display_queue.h"
#include "libs/platform/system.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/tile_scratch.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/image/ui/view_fixture.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

static testsupport::TestHookRegistrar reg(&quillet::InstallQuilletStrings);

using imageuitest::Fixture;
using imageuitest::RecordingDialog;
using imageuitest::Rgb;

TEST(ImageView, PaintsScreenFrameMarginsAndOutline) {
  Fixture f({100, 50}, {10, 10, 30, 20}, {300, 200}, 1);  // zoom 2
  ASSERT_EQ(f.wnd->Zoom(), 2);
  // At zoom 2 the picture is 200 x 100, centred in 300 x 200: (300 - 200) / 2 = 50 and (200 - 100)
  // / 2 = 50. Right and bottom are exclusive, so the 3-D frame shows at 49 and at 250.
  EXPECT_EQ(f.wnd->GetImageRect(), (PixelBox{50, 50, 250, 150}));
  const QImage img = f.Grab();
  EXPECT_EQ(img.pixel(10, 10), f.wnd->palette().color(QPalette::Button).rgb()) << "margin";
  EXPECT_EQ(img.pixel(49, 60), qRgb(0x80, 0x80, 0x80)) << "3-D frame, left";
  EXPECT_EQ(img.pixel(250, 60), qRgb(255, 255, 255)) << "3-D frame, right";
  EXPECT_EQ(img.pixel(52, 52), Rgb(3)) << "background colour of the screen";
  EXPECT_EQ(img.pixel(50 + 25, 50 + 25), Rgb(1)) << "the frame";
  // The dotted outline runs over the frame's outermost pixels (70..109 by 70..89), dots and gaps.
  int dots = 0, gaps = 0;
  // The frame starts at 50 + 10 * 2 = 70 and is 20 * 2 = 40 wide. Dots and gaps adding up to 40
  // means that no third colour occurs along the top edge.
  for (int x = 70; x < 110; ++x) {
    dots += img.pixel(x, 70) == qRgb(0, 0, 0);
    gaps += img.pixel(x, 70) == Rgb(1);
    EXPECT_NE(img.pixel(x, 69), qRgb(0, 0, 0)) << "outline outside the frame at " << x;
  }
  EXPECT_GT(dots, 8);
  EXPECT_GT(gaps, 8);
  EXPECT_EQ(dots + gaps, 40);
  // Either of two neighbours will do, since the corner itself may fall on a gap between dots.
  EXPECT_TRUE(img.pixel(109, 89) == qRgb(0, 0, 0) || img.pixel(108, 89) == qRgb(0, 0, 0)) << "bottom-right corner";
  EXPECT_EQ(img.pixel(80, 80), Rgb(1)) << "inside the outline";

  if (qEnvironmentVariableIsSet("QUILLET_GRAB_DIR")) img.save(qEnvironmentVariable("QUILLET_GRAB_DIR") + "/z2.png");
}

TEST(ImageView, ReducedAndEnlargedTilesLandWhereTheMappingSays) {
  struct Case {
    int zoomIn, zoomOut;
    const char* name;
  } cases[] = {{0, 0, "z1"}, {7, 0, "z8"}, {0, 3, "z-4"}};
  for (const Case& c : cases) {
    // The frame is 160 x 80 and starts at (40, 60). Both numbers divide by 4, so at zoom -4 the 4
    // x 4 blocks that are averaged line up with the 8 x 8 checks.
    Fixture f({300, 300}, {40, 60, 200, 140}, {250, 250});
    // 8 × 8 checks of colours 0, 1, 2, 4 so that misplaced or misscaled tiles show.
    uint8_t* px = f.Node()->GetPixels();
    // The check number picks the colour: (20, 12) gives 20 / 8 + 12 / 8 = 3 and so index 4. Index
    // 3 is not used, because it is the background and a misplaced tile could then go unnoticed.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 160; ++x) px[y * 160 + x] = uint8_t("\0\1\2\4"[(x / 8 + y / 8) % 4]);
    for (int i = 0; i < c.zoomIn; ++i) f.wnd->ZoomIn();
    for (int i = 0; i < c.zoomOut; ++i) f.wnd->ZoomOut();
    // At zoom 8 the frame's corner is at (320, 480), so this scroll brings it to (20, 20) in the
    // view.
    if (c.zoomIn) f.wnd->ScrollBy(300, 460);  // the frame's top-left corner in view
    const QImage img = f.Grab();
    // Frame pixels in the middle of a check (reduced views average only inside one check),
    // and a background pixel, each looked up where the view maps them.
    for (ZPoint p : {ZPoint{4, 4}, ZPoint{12, 4}, ZPoint{20, 12}, ZPoint{100, 60}, ZPoint{28, 28}}) {
      const QPoint at = f.At(p);
      // At zoom 8 the point (100, 60) would be at about x = 20 + 800, far outside the 250-pixel
      // window, so it is checked at the other zooms.
      if (!QRect(QPoint(0, 0), img.size()).contains(at)) continue;
      EXPECT_EQ(img.pixel(at), Rgb(px[p.y * 160 + p.x])) << c.name << " frame point " << p.x << "," << p.y;
    }
    const ZPoint bg = f.wnd->ImageToScreen(ZPoint{39, 59});
    EXPECT_EQ(img.pixel(bg.x, bg.y), Rgb(3)) << c.name << " background just outside the frame";
    if (qEnvironmentVariableIsSet("QUILLET_GRAB_DIR"))
      img.save(qEnvironmentVariable("QUILLET_GRAB_DIR") + "/" + c.name + ".png");
  }
}

TEST(ImageView, ZoomCommandsBeepAtTheEndsOnly) {
  Fixture f({20, 100}, {0, 0, 20, 100}, {200, 200});
  // The counter is shared by the whole process, so the test starts from its present value. Each
  // ++beeps below allows exactly one beep since the previous check, which also proves that the
  // successful zoom steps made none.
  int beeps = platform::BeepCount();
  f.wnd->ActualSize();
  EXPECT_EQ(platform::BeepCount(), ++beeps) << "already 1:1";
  f.wnd->ZoomOut();
  EXPECT_EQ(f.wnd->Zoom(), -2);
  // Half of 20 is 10 and still allowed, but a third rounds up to 7 and is refused, so the zoom
  // stays.
  f.wnd->ZoomOut();
  EXPECT_EQ(f.wnd->Zoom(), -2) << "1/3 of 20 pixels is 7";
  EXPECT_EQ(platform::BeepCount(), ++beeps);
  f.wnd->ZoomIn();
  EXPECT_EQ(f.wnd->Zoom(), 1);
  for (int i = 0; i < 7; ++i) f.wnd->ZoomIn();
  EXPECT_EQ(f.wnd->Zoom(), 8);
  f.wnd->ZoomIn();
  EXPECT_EQ(f.wnd->Zoom(), 8);
  EXPECT_EQ(platform::BeepCount(), ++beeps);

  CImageView empty;
  empty.ZoomIn();
  // Zoom 1 would beep for a picture, as shown at the start of this test; an empty view has to stay
  // silent.
  empty.ActualSize();
  EXPECT_EQ(platform::BeepCount(), beeps) << "no pixels: zoom commands do nothing";
  EXPECT_EQ(empty.Zoom(), 1);
}

TEST(ImageView, ScrollBarsScrollingAndNotification) {
  Fixture f({1000, 800}, {0, 0, 1000, 800}, {300, 200});
  QScrollBar* h = f.wnd->horizontalScrollBar();
  QScrollBar* v = f.wnd->verticalScrollBar();
  EXPECT_TRUE(h->isVisible());
  EXPECT_TRUE(v->isVisible());
  const int client = f.Port()->width();
  // The port's width is what remains beside the vertical bar. At zoom 1 the last scroll position
  // is the picture's width less that.
  EXPECT_EQ(h->maximum(), 1000 - client);

  EXPECT_TRUE(f.wnd->ScrollBy(30, 40));
  EXPECT_EQ(f.wnd->ScrollPosition(), (ZPoint{30, 40}));
  EXPECT_EQ(f.dialog.Count(quillet::QN_IMAGE_SCROLLED), 0) << "ScrollBy alone posts nothing";
  // Only 30 and 40 are left to go back, so the request for 100 is cut short but still counts as a
  // move.
  EXPECT_TRUE(f.wnd->ScrollBy(-100, -100));
  EXPECT_EQ(f.wnd->ScrollPosition(), (ZPoint{0, 0})) << "limited to the start of the range";
  EXPECT_FALSE(f.wnd->ScrollBy(-5, -5)) << "nothing moved";

  h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(f.wnd->ScrollPosition().x, 4);
  h->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(f.wnd->ScrollPosition().x, h->maximum());
  // One report for each of the two scroll bar actions; the three ScrollBy calls before them add
  // nothing.
  EXPECT_EQ(f.dialog.Count(quillet::QN_IMAGE_SCROLLED), 2);
  EXPECT_EQ(f.wnd->ScreenToImage(ZPoint{0, 0}).x, h->maximum());

  // Made large enough for the whole picture, the window drops its bars; smaller, it gets them back.
  f.dialog.resize(1300, 1100);
  f.wnd->resize(1100, 900);
  EXPECT_FALSE(h->isVisible());
  EXPECT_FALSE(v->isVisible());
  // The height of 300 no longer holds 800 rows, but 1100 leaves room for the vertical bar beside
  // 1000 columns, so the horizontal one is not needed.
  f.wnd->resize(1100, 300);
  EXPECT_FALSE(h->isVisible());
  EXPECT_TRUE(v->isVisible());
  // The border is added on both sides to get back the inner size of 300 x 200 that the fixture
  // started with.
  f.wnd->resize(300 + 2 * f.wnd->frameWidth(), 200 + 2 * f.wnd->frameWidth());

  // Zooming out until the picture fits hides both bars.
  f.wnd->ZoomOut();
  f.wnd->ZoomOut();
  f.wnd->ZoomOut();
  // The three steps lead to -2, -3 and -4. A third would still be about 334 x 267, while a quarter
  // is 250 x 200 and just fits.
  EXPECT_EQ(f.wnd->Zoom(), -4);
  EXPECT_FALSE(h->isVisible());
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(f.wnd->ScrollPosition(), (ZPoint{0, 0}));
}

TEST(ImageView, PaintFailuresShowGreyOrNothingAndRecover) {
  Fixture f({100, 50}, {0, 0, 100, 50}, {300, 200});
  const PixelBox image = f.wnd->GetImageRect();
  const QPoint middle((image.left + image.right) / 2, (image.top + image.bottom) / 2);
  const QPoint corner(image.left + 2, image.top + 2);

  d32SetQueueLimit(0);  // the queue refuses: the area turns light grey with a message
  QImage img = f.Grab();
  // The limit is global, so it is raised again straight after the grab and before the next paint.
  d32SetQueueLimit(4096);
  EXPECT_EQ(img.pixel(corner), qRgb(0xC0, 0xC0, 0xC0));
  bool text = false;
  // One black pixel anywhere along the middle row is enough, so the check does not depend on the
  // font. The corner tested above lies away from the centred text.
  for (int x = image.left; x < image.right && !text; ++x) text = img.pixel(x, middle.y()) == qRgb(0, 0, 0);
  EXPECT_TRUE(text) << "no \"Insufficient memory.\" drawn";

  // This makes a single allocation fail, so the paint after it can get its buffer again.
  image::FailNextTileScratchAllocation();  // no tile buffer: the (only) tile is skipped, nothing breaks
  img = f.Grab();
  EXPECT_EQ(image::TileScratchSize(), 0u) << "the old buffer was released before the failed allocation";

  img = f.Grab();
  EXPECT_EQ(img.pixel(corner), Rgb(1)) << "the next paint draws again";
}

// A file opened from the command line is laid out before the window is first shown, while the
// viewport still has its initial size: the bars must follow the window's real size.
TEST(ImageView, BarsLaidOutBeforeTheWindowShowsFollowItsRealSize) {
  // The window is 400 x 300, so each picture is too large in neither direction, in one or in both.
  struct Case {
    ZPoint screen;
    bool h, v;
  } cases[] = {
      {{320, 200}, false, false}, {{1000, 200}, true, false}, {{200, 1000}, false, true}, {{1000, 1000}, true, true}};
  for (const Case& c : cases) {
    RecordingDialog dialog;
    CAGDoc doc;
    doc.AddHeader(c.screen.x, c.screen.y, 6, 3, imageuitest::kColors);
    doc.AddImage({.width = c.screen.x,
                  .height = c.screen.y,
                  .pixels = std::vector<uint8_t>(size_t(c.screen.x * c.screen.y), 1),
                  .nameOrPath = QStringLiteral("f")});
    platform::CPalette palette;
    palette.CreatePalette(
        std::vector<platform::PALETTEENTRY>(std::begin(imageuitest::kColors), std::end(imageuitest::kColors)));
    auto* wnd = new CImageEditWnd(&dialog);
    wnd->SetDocument(&doc);
    dialog.resize(500, 400);
    wnd->setGeometry(0, 0, 400, 300);
    // Loading the frame sets up the view while the dialog is still hidden; showing it comes last,
    // as the order is what this test is about.
    ASSERT_TRUE(wnd->LoadFrame(0x41, doc.GetFrame(0), &palette, true));
    dialog.show();
    EXPECT_EQ(wnd->horizontalScrollBar()->isVisible(), c.h) << c.screen.x << " x " << c.screen.y;
    EXPECT_EQ(wnd->verticalScrollBar()->isVisible(), c.v) << c.screen.x << " x " << c.screen.y;
  }
}
