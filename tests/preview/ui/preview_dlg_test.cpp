// The Preview dialog driven as a user does: labels, buttons, keys, playing and what the view
// shows, on files written for each case.
#include "quillet/preview/ui/preview_dlg.h"

#include "libs/common/ui/zeph_icon_btn.h"
#include "libs/dialogs/ui/dialog_base.h"
#include "libs/imaging/display_queue.h"
#include "libs/platform/win_types.h"
#include "quillet/preview/preview_screen.h"
#include "quillet/preview/ui/preview_view.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/string_table.h"
#include "tests/preview/preview_support.h"
#include "tests/support/scripted_modal.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace {
// Constructed during static initialisation, so the string installer is handed over before a test
// can open a dialog.
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

using previewtest::AnimationSpec;

// Each test gets a fresh fixture, and so its own folder and message script. A dialog is a local of
// the test body and is gone before the fixture's members are destroyed.
class PreviewDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { common::SetIconBitmapLoader(&LoadBitmapResource); }
  QString Write(const AnimationSpec& spec) {
    // Numbering from 1.gif upwards keeps the files apart when one test opens several dialogs in
    // turn.
    const QString path = m_dir.filePath(QStringLiteral("%1.gif").arg(++m_files));
    previewtest::WriteAnimation(spec, path);
    return path;
  }
  // The logical screen as the view shows it now.
  static QImage Shown(CPreviewDlg& dlg) {
    CPreviewView* view = dlg.View();
    const PixelBox r = view->ImageRect();
    // The crop below starts at the negated origin: an origin of (-100, -60) means the picture
    // begins at viewport pixel (100, 60).
    const ZPoint origin = view->Geometry().Origin();
    // QImage equality also compares the pixel format, and the giflib composition is RGB32, so the
    // grab is brought to that format first.
    QImage grab = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return grab.copy(QRect(-origin.x, -origin.y, r.Width(), r.Height()));
  }
  // Which of Play, Stop, First, Previous, Next, Last are enabled.
  static std::vector<bool> Buttons(const CPreviewDlg& dlg) {
    std::vector<bool> on;
    for (int id :
         {ID_PREVIEW_PLAY, ID_PREVIEW_STOP, ID_PREVIEW_FIRST, ID_PREVIEW_PREVIOUS, ID_PREVIEW_NEXT, ID_PREVIEW_LAST})
      on.push_back(dlg.IsItemEnabled(id));
    return on;
  }

  QTemporaryDir m_dir;
  int m_files = 0;
  testsupport::ScriptedModal m_modal;
};

TEST_F(PreviewDlgTest, LabelsButtonsAndNavigationByButtonsAndKeys) {
  // The size is an argument unrelated to the length of the written file, so the label must show
  // what the caller passed.
  CPreviewDlg dlg(Write(previewtest::Cases()[0]), 1234567);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetItemText(IDC_PREVIEW_FILE_SIZE), "1,234,567 Bytes");
  EXPECT_EQ(dlg.GetItemText(IDC_PREVIEW_DIMENSION), "24 x 16");
  using B = std::vector<bool>;
  const B atFirst{true, false, false, false, true, true}, inMiddle{true, false, true, true, true, true},
      atLast{true, false, true, true, false, false};
  // The steps form one chain, each starting from the frame the last one left: Right takes 0 to 1,
  // Down goes to 2, End to 3, and another Right stays at 3. The first row sends nothing and so
  // checks the state just after Create.
  const struct {
    int key;  // 0: the button `command` instead
    int command;
    int frame;
    const char* label;
    B buttons;
  } steps[] = {
      {0, 0, 0, "1 / 4 (24 x 16)", atFirst},
      {Qt::Key_Right, 0, 1, "2 / 4 (10 x 8)", inMiddle},
      {Qt::Key_Down, 0, 2, "3 / 4 (8 x 8)", inMiddle},
      {Qt::Key_End, 0, 3, "4 / 4 (24 x 16)", atLast},
      {Qt::Key_Right, 0, 3, "4 / 4 (24 x 16)", atLast},  // nothing after the last
      {Qt::Key_Up, 0, 2, "3 / 4 (8 x 8)", inMiddle},
      {Qt::Key_Home, 0, 0, "1 / 4 (24 x 16)", atFirst},
      {Qt::Key_Left, 0, 0, "1 / 4 (24 x 16)", atFirst},  // nothing before the first
      {0, ID_PREVIEW_LAST, 3, "4 / 4 (24 x 16)", atLast},
      {0, ID_PREVIEW_PREVIOUS, 2, "3 / 4 (8 x 8)", inMiddle},
      {0, ID_PREVIEW_FIRST, 0, "1 / 4 (24 x 16)", atFirst},
      {0, ID_PREVIEW_NEXT, 1, "2 / 4 (10 x 8)", inMiddle},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.label);
    if (s.key) QTest::keyClick(dlg.View(), Qt::Key(s.key));
    if (s.command) dlg.Notify(s.command, win::BN_CLICKED);
    EXPECT_EQ(dlg.CurrentFrame(), s.frame);
    EXPECT_EQ(dlg.GetItemText(IDC_PREVIEW_FRAME), s.label);
    EXPECT_EQ(Buttons(dlg), s.buttons);
  }
}

// With nothing to step to, even Play is off, unlike at the first of several frames, and the label
// leaves out the frame size.
TEST_F(PreviewDlgTest, OneFrameDisablesEveryButton) {
  AnimationSpec spec{"one", {12, 9}, {{{0, 0, 12, 9}, 1}}};
  CPreviewDlg dlg(Write(spec), 50);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(Buttons(dlg), std::vector<bool>(6, false));
  EXPECT_EQ(dlg.GetItemText(IDC_PREVIEW_FRAME), "1 / 1");
  EXPECT_EQ(dlg.GetItemText(IDC_PREVIEW_FILE_SIZE), "50 Bytes");
}

class PreviewPlay : public PreviewDlgTest, public ::testing::WithParamInterface<AnimationSpec> {};

// Every frame put up in the first pass, grabbed from the view, is what a viewer shows.
TEST_P(PreviewPlay, FramesShownAreWhatAViewerShows) {
  const QString path = Write(GetParam());
  // Composed from the same file by giflib, apart from the dialog's own drawing, so a mistake there
  // is not repeated in the expectation.
  const previewtest::Composed expected = previewtest::ComposeWithGiflib(path);
  CPreviewDlg dlg(path, 1);
  ASSERT_TRUE(dlg.Create());
  std::vector<int> frames;
  // The hook runs inside the Notify call below, while the animation plays, so these checks see the
  // dialog in its playing state, where only Stop may be enabled.
  dlg.SetFrameShownHook([&](int k, uint32_t, uint32_t) {
    EXPECT_TRUE(dlg.IsPlaying());
    EXPECT_EQ(Buttons(dlg), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(Shown(dlg), expected.shown[size_t(k)]) << "frame " << k;
    frames.push_back(k);
  });
  dlg.Notify(ID_PREVIEW_PLAY, win::BN_CLICKED);
  std::vector<int> all(expected.shown.size());
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(frames, all);  // no looping block: one pass
  EXPECT_FALSE(dlg.IsPlaying());
  EXPECT_EQ(dlg.CurrentFrame(), 0);
  EXPECT_EQ(dlg.windowTitle(), "Preview");
  // Stopped again: frame 0 alone on the background, inside its outline.
  const QRect inner = dlg.File().Frame(0).GetFrameRect().adjusted(1, 1, -2, -2);
  // For a 24 x 16 frame at the corner this compares 21 x 13 pixels from (1, 1): one row and column
  // are left off at the top and left, two at the bottom and right.
  EXPECT_EQ(Shown(dlg).copy(inner), expected.shown[0].copy(inner));
}

// The spec's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewPlay, ::testing::ValuesIn(previewtest::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewDlgTest, PassesFollowTheLoopCountInTheTitle) {
  // The number in the file counts repetitions after the first pass, so 2 gives 3 passes, while a
  // file without a looping block plays once.
  const struct {
    int loops;
    QStringList titles;  // one per pass
  } cases[] = {
      {-1, {"Preview (Loop 1 of 1)"}},
      {1, {"Preview (Loop 1 of 2)", "Preview (Loop 2 of 2)"}},
      {2, {"Preview (Loop 1 of 3)", "Preview (Loop 2 of 3)", "Preview (Loop 3 of 3)"}},
      {0, {"Preview (Loop 1)", "Preview (Loop 2)", "Preview (Loop 3)"}},  // stopped after the third
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops);
    AnimationSpec spec = previewtest::Cases()[1];
    spec.loops = c.loops;
    CPreviewDlg dlg(Write(spec), 1);
    ASSERT_TRUE(dlg.Create());
    QStringList titles;
    // The animation has three frames, so k 0 opens a pass and k 2 ends it. The endless case needs
    // the Stop on the last frame of its third pass, or Notify would not return.
    dlg.SetFrameShownHook([&](int k, uint32_t, uint32_t) {
      if (k == 0) titles << dlg.windowTitle();
      if (k == 2 && titles.size() == 3) dlg.Notify(ID_PREVIEW_STOP, win::BN_CLICKED);
    });
    dlg.Notify(ID_PREVIEW_PLAY, win::BN_CLICKED);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(dlg.windowTitle(), "Preview");
  }
}

TEST_F(PreviewDlgTest, EscStopsPlayingThenClosesAndKeysDoNothingWhilePlaying) {
  AnimationSpec spec = previewtest::Cases()[0];
  // Endless, so the play cannot run out by itself and its end after two frames must come from Esc.
  spec.loops = 0;
  CPreviewDlg dlg(Write(spec), 1);
  ASSERT_TRUE(dlg.Create());
  int shown = 0;
  dlg.SetFrameShownHook([&](int k, uint32_t, uint32_t) {
    if (++shown != 2) return;
    EXPECT_EQ(k, 1);
    QTest::keyClick(dlg.View(), Qt::Key_End);  // ignored while playing
    QTest::keyClick(dlg.View(), Qt::Key_Home);
    QTest::keyClick(dlg.View(), Qt::Key_Escape);
  });
  dlg.Notify(ID_PREVIEW_PLAY, win::BN_CLICKED);
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(dlg.IsPlaying());
  EXPECT_TRUE(dlg.isVisible());
  // Esc came while frame 1 was up, so the position is 2. Had End or Home been obeyed, it could
  // have been 3 or 0 instead.
  EXPECT_EQ(dlg.CurrentFrame(), 2);  // the frame that was due next
  QTest::keyClick(dlg.View(), Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), win::IDCANCEL);
}

TEST_F(PreviewDlgTest, DialogGrowsForALargePictureAndCentresASmallOne) {
  {
    AnimationSpec spec{"large", {500, 400}, {{{0, 0, 500, 400}, 1}, {{0, 0, 500, 400}, 2}}};
    CPreviewDlg dlg(Write(spec), 1);
    // Taken before Create, which is the call that fits the dialog to the picture.
    const QSize before = dlg.size();
    ASSERT_TRUE(dlg.Create());
    EXPECT_GT(dlg.width(), before.width());
    EXPECT_GT(dlg.height(), before.height());
    const QRect work = dlg.screen()->availableGeometry();
    EXPECT_LE(dlg.width(), work.width());
    EXPECT_LE(dlg.height(), work.height());
    CPreviewView* view = dlg.View();
    // Bars only where the picture still does not fit.
    EXPECT_EQ(view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, view->viewport()->width() < 500);
    // How much fits depends on the screen the test runs on, so the comparison works both ways: the
    // bar is always on when the viewport is under 400 high, and not otherwise.
    EXPECT_EQ(view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, view->viewport()->height() < 400);
  }
  {
    AnimationSpec spec{"small", {40, 30}, {{{0, 0, 40, 30}, 1}, {{5, 5, 10, 10}, 2}}};
    CPreviewDlg dlg(Write(spec), 1);
    const QSize before = dlg.size();
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.size(), before);
    CPreviewView* view = dlg.View();
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const PixelBox r = view->ImageRect();
    const QSize client = view->viewport()->size();
    // The division drops a remainder: a client 241 wide puts the 40 wide picture at 100, with 101
    // pixels to its right.
    EXPECT_EQ(r.left, (client.width() - 40) / 2);
    EXPECT_EQ(r.top, (client.height() - 30) / 2);
    EXPECT_EQ(r.Width(), 40);
  }
}

TEST_F(PreviewDlgTest, NoDisplayMemoryShowsGreyAndStopsPlaying) {
  CPreviewDlg dlg(Write(previewtest::Cases()[0]), 1);
  ASSERT_TRUE(dlg.Create());
  // Frame 0 covers the screen in red and the file's background grey is 128, so this grey of 192
  // cannot be mistaken for the picture.
  const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
  {
    // No room for the off-screen picture: the play ends before its first frame.
    dlg.View()->FailNextPicture();
    int shown = 0;
    dlg.SetFrameShownHook([&](int, uint32_t, uint32_t) { ++shown; });
    dlg.Notify(ID_PREVIEW_PLAY, win::BN_CLICKED);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(dlg.IsPlaying());
  }
  {
    // The queue takes nothing: the stopped view says so once and turns grey.
    m_modal.ExpectMessage(win::IDOK);
    // The limit is not tied to this dialog, so it is put back right after the grab, before the
    // checks and any later painting.
    d32SetQueueLimit(0);
    const QImage shown = Shown(dlg);
    d32SetQueueLimit(4096);
    EXPECT_EQ(shown.pixel(2, 2), grey);
    // The message need not come up within the grab itself, so events are run until it has been
    // taken.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_modal.AllUsed(); }));
  }
}

}  // namespace
