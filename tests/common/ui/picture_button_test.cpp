/*
 * Checks how two kinds of picture button answer the mouse, being disabled and being checked. Each
 * button is put on a recording dialog, driven with simulated mouse events, and judged by the
 * commands the dialog collected and by the look the button reports. The shared behaviour runs
 * against both kinds through a parameterised fixture, with sequences of steps kept in a table. The
 * hover look and the tooltip text are tested for CIconButton alone.
 */
#include "libs/common/ui/image_list.h"
#include "libs/common/ui/zeph_icon_btn.h"
#include "libs/platform/win_types.h"
#include "quillet/image/ui/icon_button.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/support/recording_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <functional>
#include <memory>

using namespace quillet;

using common::CButtonTracker;
using common::CPictureButtonBase;
using Look = CButtonTracker::Look;

namespace {

// The single custom control is the place that each kind of button is attached to. Both kinds use
// its ID, so clicks can be counted the same way for either.
const dialogs::DialogTemplate kHost{
    102, "Host", 120,
    60,  false,  {{ID_PALETTE_DELETE_COLOR, dialogs::ControlKind::Custom, "Delete Color", 10, 10, 14, 12}}};

// Both kinds of picture button on one host, so each case runs against each.
struct ButtonKind {
  const char* name;
  std::function<CPictureButtonBase*(testcontrols::RecordingDialog&)> make;
};

// The list is filled on first use and not during static initialisation, because pixmaps need a
// running QGuiApplication. It is static because buttons are given its address, so it has to
// outlive them.
common::CImageList& PaletteButtonImages() {
  static common::CImageList list;
  if (list.GetImageCount() == 0) list.Create(LoadBitmapResource(293), 3);
  return list;
}

const ButtonKind kKinds[] = {
    {"CIconButton",
     [](testcontrols::RecordingDialog& dialog) -> CPictureButtonBase* {
       auto* button = new CIconButton(QStringLiteral("Delete Color"));
       dialog.AttachControl(ID_PALETTE_DELETE_COLOR, button);
       button->SetImageList(&PaletteButtonImages(), 1);
       return button;
     }},
    {"ZephIconBtn",
     [](testcontrols::RecordingDialog& dialog) -> CPictureButtonBase* {
       auto* button = new common::CZephIconBtn(QStringLiteral("142;0,0,16,15"));
       dialog.AttachControl(ID_PALETTE_DELETE_COLOR, button);
       return button;
     }},
};

class PictureButton : public ::testing::TestWithParam<ButtonKind> {
 protected:
  void SetUp() override {
    // The loader is set before make runs, so that the button built from "142;0,0,16,15" can turn
    // that text into a picture.
    common::SetIconBitmapLoader(&LoadBitmapResource);
    m_dialog = std::make_unique<testcontrols::RecordingDialog>(kHost);
    m_button = GetParam().make(*m_dialog);
    m_dialog->show();
    // Mouse events are sent to a window that is really on screen. A failure here in SetUp keeps
    // the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
  }
  QPoint Inside() const { return m_button->rect().center(); }
  // The point is in the button's own coordinates. Events there still go to the button, as they do
  // in real use while it holds the mouse after a press.
  QPoint Outside() const { return m_button->rect().bottomRight() + QPoint(20, 20); }
  int Clicks() const { return m_dialog->CountOf(ID_PALETTE_DELETE_COLOR, win::BN_CLICKED); }

  std::unique_ptr<testcontrols::RecordingDialog> m_dialog;
  // A plain pointer to the button attached to m_dialog, valid for as long as the dialog keeps it.
  CPictureButtonBase* m_button = nullptr;
};

enum class Step {
  PressIn,
  MoveIn,
  MoveOut,
  ReleaseIn,
  ReleaseOut,
  RightPressIn,
  RightReleaseIn,
  Disable,
  Enable,
  MoveInButtonUp,  // a move that shows the left button up: its release went elsewhere
};

struct PressCase {
  const char* name;
  std::vector<Step> steps;
  int clicks;
};

// The sequences run one after another on the same button, so a press left hanging by one case
// could spoil the next. A press is lost for good when the button is disabled or when a move shows
// the left button up: a later release inside gives no click until there is a new press.
const PressCase kPressCases[] = {
    {"ReleaseInside", {Step::PressIn, Step::ReleaseIn}, 1},
    {"ReleaseOutside", {Step::PressIn, Step::MoveOut, Step::ReleaseOut}, 0},
    {"BackInsideBeforeRelease", {Step::PressIn, Step::MoveOut, Step::MoveIn, Step::ReleaseIn}, 1},
    {"OutAgainBeforeRelease", {Step::PressIn, Step::MoveOut, Step::MoveIn, Step::MoveOut, Step::ReleaseOut}, 0},
    {"TwoClicks", {Step::PressIn, Step::ReleaseIn, Step::PressIn, Step::ReleaseIn}, 2},
    {"RightButton", {Step::RightPressIn, Step::RightReleaseIn}, 0},
    {"DisabledWhilePressed", {Step::PressIn, Step::Disable, Step::Enable, Step::ReleaseIn}, 0},
    {"WhileDisabled", {Step::Disable, Step::PressIn, Step::ReleaseIn}, 0},
    {"ReleaseLostElsewhere", {Step::PressIn, Step::MoveInButtonUp, Step::ReleaseIn}, 0},
    {"PressAgainAfterLostRelease", {Step::PressIn, Step::MoveInButtonUp, Step::PressIn, Step::ReleaseIn}, 1},
};

TEST_P(PictureButton, ClicksOnlyWhenReleasedInside) {
  for (const PressCase& c : kPressCases) {
    // The record is emptied per case, so the expected numbers count that case's clicks and not a
    // running total.
    m_dialog->commands.clear();
    for (Step step : c.steps) {
      switch (step) {
        case Step::PressIn: QTest::mousePress(m_button, Qt::LeftButton, {}, Inside()); break;
        case Step::MoveIn: QTest::mouseMove(m_button, Inside()); break;
        case Step::MoveOut: QTest::mouseMove(m_button, Outside()); break;
        case Step::ReleaseIn: QTest::mouseRelease(m_button, Qt::LeftButton, {}, Inside()); break;
        case Step::ReleaseOut: QTest::mouseRelease(m_button, Qt::LeftButton, {}, Outside()); break;
        case Step::RightPressIn: QTest::mousePress(m_button, Qt::RightButton, {}, Inside()); break;
        case Step::RightReleaseIn: QTest::mouseRelease(m_button, Qt::RightButton, {}, Inside()); break;
        case Step::Disable: m_button->setEnabled(false); break;
        case Step::Enable: m_button->setEnabled(true); break;
        // QTest::mouseMove has no argument for the state of the buttons, so the event is built by
        // hand with no button held. sendEvent delivers it before returning, so an event on the
        // stack is fine.
        case Step::MoveInButtonUp: {
          QMouseEvent move(QEvent::MouseMove, QPointF(Inside()), QPointF(m_button->mapToGlobal(Inside())), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
          QApplication::sendEvent(m_button, &move);
          break;
        }
      }
    }
    EXPECT_EQ(Clicks(), c.clicks) << c.name;
    // Clicks() counts one ID and one notification code. The size of the whole record catches
    // others too, such as a second notification sent along with the click.
    EXPECT_EQ(m_dialog->commands.size(), size_t(c.clicks)) << c.name << ": nothing but clicks is reported";
    // WhileDisabled ends with the button still disabled, which would make the cases after it fail.
    // The move outside then gives the next case the same starting point.
    m_button->setEnabled(true);
    QTest::mouseMove(m_button, Outside());
  }
}

// The check mark outranks the pointer: dragging out of a pressed button would normally raise it,
// but a checked one stays down. By the time the mark is removed the mouse button is up and the
// pointer outside, so nothing else holds it sunken.
TEST_P(PictureButton, CheckedStaysSunkenWhateverThePointerDoes) {
  m_button->SetCheck(1);
  EXPECT_EQ(m_button->GetCheck(), 1);
  EXPECT_EQ(m_button->GetLook(), Look::Sunken);
  QTest::mouseMove(m_button, Inside());
  EXPECT_EQ(m_button->GetLook(), Look::Sunken);
  QTest::mousePress(m_button, Qt::LeftButton, {}, Inside());
  QTest::mouseMove(m_button, Outside());
  EXPECT_EQ(m_button->GetLook(), Look::Sunken);
  QTest::mouseRelease(m_button, Qt::LeftButton, {}, Outside());
  EXPECT_EQ(m_button->GetLook(), Look::Sunken);
  m_button->SetCheck(0);
  EXPECT_NE(m_button->GetLook(), Look::Sunken);
}

// Leaving the button while it is held lifts it without ending the press, so coming back sinks it
// again. Just sunken or not is checked here, which leaves open which other look each kind takes.
TEST_P(PictureButton, SunkenOnlyWhilePressedWithThePointerInside) {
  QTest::mousePress(m_button, Qt::LeftButton, {}, Inside());
  EXPECT_EQ(m_button->GetLook(), Look::Sunken);
  QTest::mouseMove(m_button, Outside());
  EXPECT_NE(m_button->GetLook(), Look::Sunken);
  QTest::mouseMove(m_button, Inside());
  EXPECT_EQ(m_button->GetLook(), Look::Sunken);
  QTest::mouseRelease(m_button, Qt::LeftButton, {}, Inside());
  EXPECT_NE(m_button->GetLook(), Look::Sunken);
}

// The names become part of the test names, so they have to be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, PictureButton, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IconButton, FlatAtRestRaisedWhileHovering) {
  testcontrols::RecordingDialog dialog(kHost);
  auto* button = new CIconButton(QStringLiteral("Delete Color"));
  dialog.AttachControl(ID_PALETTE_DELETE_COLOR, button);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(button->GetLook(), Look::Flat);
  QTest::mouseMove(button, button->rect().center());
  EXPECT_EQ(button->GetLook(), Look::Raised);
  // The point lies past the bottom right corner, so the hover ends and the button goes flat again.
  QTest::mouseMove(button, button->rect().bottomRight() + QPoint(30, 30));
  EXPECT_EQ(button->GetLook(), Look::Flat);
}

// 100 characters are cut to 79, while the seven of "Sort by" stay whole. The long text is checked
// in Qt's own tooltip property too, since that is what Qt shows.
TEST(IconButton, ToolTipTextIsTheWindowTextCutTo79Characters) {
  const QString longText(100, QLatin1Char('x'));
  CIconButton button(longText);
  EXPECT_EQ(button.ToolTipText(), longText.left(79));
  EXPECT_EQ(button.toolTip(), longText.left(79));
  CIconButton shortButton(QStringLiteral("Sort by"));
  EXPECT_EQ(shortButton.ToolTipText(), QStringLiteral("Sort by"));
}

}  // namespace
