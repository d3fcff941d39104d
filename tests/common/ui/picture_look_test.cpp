// What the picture buttons show: the pieces the dialogs name, centred, shifted when
// sunken, embossed when disabled.
#include "libs/common/ui/image_list.h"
#include "libs/common/ui/zeph_icon_btn.h"
#include "libs/platform/win_types.h"
#include "quillet/image/ui/icon_button.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/support/recording_dialog.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

using namespace quillet;

namespace {

// The text is a bitmap number, a semicolon, then x, y, width and height. Spaces around the parts
// are allowed. A missing or extra number, a wrong separator, an ID or size that isn't positive, or
// a negative origin is refused. 99999999999 doesn't fit a 32-bit int and must fail instead of
// wrapping to some other ID.
TEST(IconPiece, ParsesBitmapAndRectangle) {
  struct {
    const char* text;
    bool ok;
    int id;
    QRect rect;
  } const cases[] = {
      {"142;0,0,16,15", true, 142, QRect(0, 0, 16, 15)},
      {"130;1,31,12,12", true, 130, QRect(1, 31, 12, 12)},
      {" 143 ; 49, 0 ,16 ,15 ", true, 143, QRect(49, 0, 16, 15)},
      {"", false, 0, {}},
      {"142", false, 0, {}},
      {"142;0,0,16", false, 0, {}},
      {"142;0,0,16,15,1", false, 0, {}},
      {"142;0,0,0,15", false, 0, {}},
      {"142;0,0,16,0", false, 0, {}},
      {"0;0,0,16,15", false, 0, {}},
      {"-142;0,0,16,15", false, 0, {}},
      {"142;-1,0,16,15", false, 0, {}},
      {"abc;0,0,16,15", false, 0, {}},
      {"142:0,0,16,15", false, 0, {}},
      {"99999999999;0,0,16,15", false, 0, {}},
  };
  for (const auto& c : cases) {
    common::IconPiece piece;
    ASSERT_EQ(common::ParseIconPiece(QString::fromUtf8(c.text), &piece), c.ok) << c.text;
    // After a refusal the content of piece is not looked at, so the parser is free to leave
    // anything there.
    if (!c.ok) continue;
    EXPECT_EQ(piece.bitmapId, c.id) << c.text;
    EXPECT_EQ(piece.rect, c.rect) << c.text;
  }
}

TEST(Bitmaps, HaveTheirSizesAndNoOtherNumbersExist) {
  struct {
    int id;
    QSize size;
  } const bitmaps[] = {{130, {48, 48}},  {136, {48, 15}}, {137, {16, 15}}, {142, {176, 15}},
                       {143, {192, 15}}, {292, {24, 11}}, {293, {36, 11}}, {294, {24, 11}}};
  // The widths matter to code that cuts strips: 293 is 36 wide for three images of 12, while 292
  // and 294 are 24 wide for two.
  for (const auto& b : bitmaps) EXPECT_EQ(LoadBitmapResource(b.id).size(), b.size) << b.id;
  EXPECT_TRUE(LoadBitmapResource(131).isNull());
  EXPECT_TRUE(LoadBitmapResource(0).isNull());
}

TEST(Bitmaps, PaletteCursorHasItsHotSpotAtTheCentreOfTheCross) {
  const QCursor cursor = LoadCursorResource(IDCUR_PALETTE);
  ASSERT_FALSE(cursor.pixmap().isNull());
  EXPECT_EQ(cursor.hotSpot(), QPoint(8, 8));
  const QImage image = cursor.pixmap().toImage();
  // The hot spot itself is transparent, while the arms reach the top edge at (8, 0) and the left
  // edge at (0, 8), where the pixels must be opaque.
  EXPECT_EQ(qAlpha(image.pixel(8, 8)), 0) << "the centre of the cross is open";
  EXPECT_EQ(qAlpha(image.pixel(8, 0)), 255);
  EXPECT_EQ(qAlpha(image.pixel(0, 8)), 255);
}

// Every picture piece the dialogs use shows a drawing of the given size whose light grey
// background has become transparent.
TEST(ZephIconBtn, EveryPieceTheDialogsNameShowsAPicture) {
  common::SetIconBitmapLoader(&LoadBitmapResource);
  const char* const pieces[] = {
      "137;0,0,16,15",  "136;0,0,16,15",   "136;16,0,16,15",  "136;32,0,16,15",  "142;0,0,16,15",  "142;16,0,16,15",
      "142;31,0,16,15", "142;96,0,16,15",  "142;112,0,16,15", "142;160,0,16,15", "142;64,0,16,15", "142;144,0,16,15",
      "142;49,0,14,15", "142;129,0,14,15", "130;1,31,12,12",  "130;1,1,13,13",   "143;0,0,16,15",  "143;16,0,16,15",
      "143;32,0,16,15", "143;49,0,16,15",  "143;64,0,16,15",  "143;80,0,16,15",
  };
  for (const char* text : pieces) {
    common::CZephIconBtn button(QString::fromUtf8(text));
    common::IconPiece piece;
    // The text is parsed a second time just to learn the size that the picture should have.
    ASSERT_TRUE(common::ParseIconPiece(QString::fromUtf8(text), &piece));
    const QImage& picture = button.Picture();
    ASSERT_EQ(picture.size(), piece.rect.size()) << text;
    int opaque = 0, grey = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb p = picture.pixel(x, y);
        // Transparent pixels are passed over before the colour is tested, because they may still
        // carry the grey in their colour bits.
        if (qAlpha(p) == 0) continue;
        ++opaque;
        // The mask drops the alpha byte, and the comparison adds 1 for each opaque pixel that is
        // still light grey.
        grey += (p & 0xFFFFFF) == 0xC0C0C0;
      }
    }
    // A 16 x 15 piece has 240 pixels. More than 20 must be drawn, but not the full number, or the
    // background was never cleared.
    EXPECT_GT(opaque, 20) << text << ": the piece is (nearly) empty";
    EXPECT_LT(opaque, picture.width() * picture.height()) << text << ": no transparent background";
    EXPECT_EQ(grey, 0) << text;
  }
}

TEST(ZephIconBtn, UnknownBitmapOrPieceOutsideItShowsNoPicture) {
  common::SetIconBitmapLoader(&LoadBitmapResource);
  // An unknown bitmap, two pieces that stick out, and a text that can't be parsed. Bitmap 137 is
  // 16 wide, and 1 + 16 = 17; bitmap 142 is 176 wide, and 170 + 16 = 186. A piece that sticks out
  // gives no picture at all, not a cropped one.
  for (const char* text : {"999;0,0,16,15", "137;1,0,16,15", "142;170,0,16,15", "junk"}) {
    common::CZephIconBtn button(QString::fromUtf8(text));
    EXPECT_TRUE(button.Picture().isNull()) << text;
  }
  common::CZephIconBtn button(QStringLiteral("137;0,0,16,15"));
  EXPECT_FALSE(button.Picture().isNull());
  // A refused text also takes away the picture that was there, so the button doesn't go on showing
  // an icon that no longer fits its text.
  EXPECT_FALSE(button.SetPieceText(QStringLiteral("bad")));
  EXPECT_TRUE(button.Picture().isNull());
}

TEST(ZephIconBtn, DialogsMakeTheirIconButtonsThroughTheFactory) {
  common::SetIconBitmapLoader(&LoadBitmapResource);
  // The factory is global and has to be in place when the dialog is constructed. It is reset right
  // afterwards so that dialogs in later tests don't get these buttons.
  dialogs::SetIconButtonFactory(&common::CreateZephIconBtn);
  const dialogs::DialogTemplate host{
      190, "Host", 120, 60, false, {{ID_ZOOM_IN, dialogs::ControlKind::IconButton, "142;64,0,16,15", 5, 5, 16, 14}}};
  testcontrols::RecordingDialog dialog(host);
  dialogs::SetIconButtonFactory(nullptr);
  auto* zoomIn = dialog.Item<common::CZephIconBtn>(ID_ZOOM_IN);
  ASSERT_NE(zoomIn, nullptr);
  EXPECT_EQ(zoomIn->Picture().size(), QSize(16, 15));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(zoomIn, Qt::LeftButton, {}, zoomIn->rect().center());
  // Comparing the whole record, not just looking for the click, also catches a second report or
  // another notification.
  EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{{ID_ZOOM_IN, win::BN_CLICKED}})) << "reported once";
}

// The other way to get such a button: the template holds a Custom control, and attaching puts a
// button in its place that takes the picture from the control's text and the position from its
// rectangle.
TEST(ZephIconBtn, AttachesFromTheTemplateTextAndReportsClicks) {
  common::SetIconBitmapLoader(&LoadBitmapResource);
  const dialogs::DialogTemplate host{
      102,
      "Host",
      120,
      60,
      false,
      {{ID_OPEN, dialogs::ControlKind::Custom, "137;0,0,16,15", 5, 5, 16, 14},
       {ID_PREVIOUS_FRAME, dialogs::ControlKind::Custom, "136;0,0,16,15", 25, 5, 16, 14}}};
  testcontrols::RecordingDialog dialog(host);
  common::CZephIconBtn* open = common::AttachZephIconBtn(dialog, ID_OPEN);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(dialog.GetDlgItem(ID_OPEN), open);
  EXPECT_EQ(open->geometry(), dialog.TemplateRect(ID_OPEN));
  EXPECT_EQ(open->Picture().size(), QSize(16, 15));
  // The template has no control 4242, so there is nothing to take text or place from, and the
  // result is null.
  EXPECT_EQ(common::AttachZephIconBtn(dialog, 4242), nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(open, Qt::LeftButton, {}, open->rect().center());
  ASSERT_EQ(dialog.commands.size(), 1u);
  EXPECT_EQ(dialog.commands[0], std::make_pair(int(ID_OPEN), win::BN_CLICKED));
}

class IconButtonLook : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cuts the 36-pixel strip into three images. The tests draw number 1, the middle one.
    ASSERT_TRUE(m_list.Create(LoadBitmapResource(293), 3));
    m_button.resize(21, 19);
    m_button.SetImageList(&m_list, 1);
  }
  // Compares the grabbed button with the image placed at `at`, over its opaque pixels.
  int Mismatches(const QImage& shot, QPoint at, std::function<QRgb(QRgb)> expected) const {
    // Returns how many pixels of the image differ in the grabbed button, where expected turns an
    // image colour into the one that should be on screen. White pixels are skipped as well as
    // transparent ones, so a result of 0 says nothing about them. The image must fit inside the
    // shot at the given place: 5 + 12 = 17 of 21 across and 5 + 11 = 16 of 19 down.
    const QImage image = m_list.Image(1);
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qAlpha(p) == 0 || (p & 0xFFFFFF) == 0xFFFFFF) continue;
        wrong += (shot.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (expected(p) & 0xFFFFFF);
      }
    return wrong;
  }
  // Declared before the button, so it is destroyed after it; the button has been given this list's
  // address.
  common::CImageList m_list;
  CIconButton m_button{QStringLiteral("Delete Color")};
};

TEST_F(IconButtonLook, ImageCentredAndOnePixelFurtherWhenSunken) {
  auto same = [](QRgb p) { return p; };
  // 21 x 19 around 12 x 11: left (21 - 12 + 2) / 2 - 1 = 4, top (19 - 11 + 2) / 2 - 1 = 4.
  EXPECT_EQ(Mismatches(m_button.grab().toImage(), {4, 4}, same), 0);
  // The check mark holds the button sunken without a mouse, so grab can draw that state on a
  // button that was never shown.
  m_button.SetCheck(1);
  EXPECT_EQ(Mismatches(m_button.grab().toImage(), {5, 5}, same), 0);
  const QImage shot = m_button.grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, m_button.palette().color(QPalette::Dark).rgb() & 0xFFFFFF)
      << "sunken: shadow at the top left";
}

TEST_F(IconButtonLook, DisabledImageIsEmbossed) {
  m_button.setEnabled(false);
  // The colour is read after disabling on purpose: a widget's palette follows its state, and the
  // dark shade of a disabled button can differ from that of an enabled one.
  const QRgb dark = m_button.palette().color(QPalette::Dark).rgb();
  // The source colour is ignored: each compared pixel must come out in the dark shade, at the same
  // unshifted place as in the enabled button.
  EXPECT_EQ(Mismatches(m_button.grab().toImage(), {4, 4}, [dark](QRgb) { return dark; }), 0);
}

TEST(IconButton, WithoutImagesShowsItsText) {
  CIconButton button(QStringLiteral("Sort"));
  button.resize(40, 19);
  const QImage shot = button.grab().toImage();
  const QRgb face = button.palette().color(QPalette::Button).rgb() & 0xFFFFFF;
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) ink += (shot.pixel(x, y) & 0xFFFFFF) != face;
  // The exact shapes depend on the font of the system, so the test asks just for more than ten
  // pixels that differ from the button's face.
  EXPECT_GT(ink, 10);
}

}  // namespace

namespace {

TEST(ImageList, CutsThePaletteBitmapsIntoTwelveByElevenImages) {
  struct {
    int bitmap, count;
  } const lists[] = {{292, 2}, {293, 3}, {294, 2}};
  // One list serves the three bitmaps in turn, which is what shows that Create replaces the old
  // images instead of adding to them.
  common::CImageList list;
  for (const auto& l : lists) {
    ASSERT_TRUE(list.Create(LoadBitmapResource(l.bitmap), l.count)) << l.bitmap;
    EXPECT_EQ(list.GetImageCount(), l.count) << "a new list drops the old images";
    EXPECT_EQ(list.ImageSize(), QSize(12, 11));
    // The last image: transparent exactly where the bitmap is light grey.
    const QImage last = list.Image(l.count - 1);
    const QImage source = LoadBitmapResource(l.bitmap).toImage();
    int wrong = 0;
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 12; ++x) {
        // The last image starts at 12 * (count - 1), which is x = 24 for the three images of
        // bitmap 293.
        const bool grey = (source.pixel(12 * (l.count - 1) + x, y) & 0xFFFFFF) == 0xC0C0C0;
        // Counts errors in both directions: grey that stayed visible, and drawing that was made
        // transparent.
        wrong += (qAlpha(last.pixel(x, y)) == 0) != grey;
      }
    EXPECT_EQ(wrong, 0) << l.bitmap;
    // Images are numbered from 0, so count is the first number past the end and gives a null
    // image.
    EXPECT_TRUE(list.Image(l.count).isNull());
  }
  // A count of zero is refused, and the refusal leaves the list empty although it still held the
  // two images of bitmap 294.
  EXPECT_FALSE(list.Create(LoadBitmapResource(292), 0));
  EXPECT_EQ(list.GetImageCount(), 0);
  EXPECT_FALSE(list.Create(QImage(), 2));
}

}  // namespace
