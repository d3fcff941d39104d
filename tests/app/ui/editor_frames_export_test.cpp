// Export Frame(s) as PNG from the frame list's menu, through the real window: the choice of
// frames and pixels, the folder from the file dialog, the files read back with Qt's reader.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/save_options.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

constexpr QRgb kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kClear = 0x00000000u;

// An 8 x 6 screen: frame 1 all red; frame 2 a 4 x 3 blue patch at (2, 1) whose first pixel is
// transparent, so the raw frame and the composed one differ in size and in that pixel.
bool WriteExportFixture(const QString& path) {
  CAGDoc doc;
  platform::PALETTEENTRY global[4] = {{255, 255, 255, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
  if (!doc.AddHeader(8, 6, 4, 0, global)) return false;
  if (!doc.AddImage({.width = 8, .height = 6, .pixels = std::vector<uint8_t>(48, 2), .delay = 10, .disposal = 1}))
    return false;
  std::vector<uint8_t> patch(12, 3);
  patch[0] = 0;
  if (!doc.AddImage({.width = 4, .height = 3, .pixels = patch, .left = 2, .top = 1, .transparent = 0, .delay = 10,
                     .disposal = 1}))
    return false;
  doc.SetQuietSave(true);
  return testsupport::Shown(doc.OnSaveDocument(path, SaveOptionsFrom(Settings())));
}

class EditorFramesExportTest : public EditorWindowTest {
 protected:
  bool WriteFixture(const QString& path) override { return WriteExportFixture(path); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorWindowTest::SetUp());
    m_dialog.show();
    m_dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
  }

  // Picks the menu entry; `modal` answers what it then asks.
  void ExportFromMenu(testsupport::ScriptedModal& modal) {
    bool picked = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      QAction* action = menu->findChild<QAction*>(QString::number(ID_FRAMES_EXPORT_PNG));
      ASSERT_NE(action, nullptr);
      menu->setActiveAction(action);
      QTest::keyClick(menu, Qt::Key_Return);
      picked = true;
    });
    emit m_dialog.FrameList()->customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(picked);
    EXPECT_TRUE(modal.AllUsed());
  }
};

TEST_F(EditorFramesExportTest, TheChosenFramesAndPixelsAreWritten) {
  struct Pixel {
    int x, y;
    QRgb argb;
  };
  struct Written {
    QString name;
    QSize size;
    std::vector<Pixel> pixels;
  };
  const Written composed1{"frame-001.png", {8, 6}, {{0, 0, kRed}, {7, 5, kRed}}};
  // The patch's clear pixel shows frame 1 beneath it; the rest of the screen is frame 1's.
  const Written composed2{"frame-002.png", {8, 6}, {{2, 1, kRed}, {3, 1, kBlue}, {5, 3, kBlue}, {0, 0, kRed}}};
  const Written raw1{"frame-001.png", {8, 6}, {{0, 0, kRed}}};
  const Written raw2{"frame-002.png", {4, 3}, {{0, 0, kClear}, {1, 0, kBlue}, {3, 2, kBlue}}};
  struct {
    const char* name;
    int current;
    const char* frames;  // the radio buttons clicked
    const char* pixels;
    std::vector<Written> written;
  } const cases[] = {
      {"all, composed", 0, "all", "composed", {composed1, composed2}},
      {"all, raw", 0, "all", "raw", {raw1, raw2}},
      {"this frame, composed", 1, "current", "composed", {composed2}},
      {"this frame, raw", 1, "current", "raw", {raw2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = m_dir.filePath(QString::fromUtf8(c.name).replace(' ', '_').remove(','));
    m_dialog.SwitchToFrame(c.current);
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([&c](QWidget& w) {
      w.findChild<QRadioButton*>(QString::fromUtf8(c.frames))->click();
      w.findChild<QRadioButton*>(QString::fromUtf8(c.pixels))->click();
      static_cast<QDialog&>(w).accept();
    });
    modal.ExpectFile(folder);
    ExportFromMenu(modal);
    EXPECT_TRUE(modal.LastFileRequest().folder);

    QStringList names;
    for (const Written& w : c.written) names << w.name;
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), names);
    for (const Written& w : c.written) {
      const QImage image(QDir(folder).filePath(w.name));
      ASSERT_FALSE(image.isNull()) << w.name.toStdString();
      EXPECT_EQ(image.size(), w.size) << w.name.toStdString();
      for (const Pixel& p : w.pixels) {
        const QRgb got = image.pixel(p.x, p.y);
        // A clear pixel's colour does not matter, only that it is clear.
        EXPECT_EQ(qAlpha(p.argb) == 0 ? got & 0xFF000000u : got, p.argb) << w.name.toStdString() << " " << p.x << "," << p.y;
      }
    }
    EXPECT_FALSE(m_dialog.Document()->IsModified()) << "exporting changes nothing";
  }
}

TEST_F(EditorFramesExportTest, CancelWritesNothingAndAFailureIsReported) {
  const QString folder = m_dir.filePath("out");
  {
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([](QWidget& w) { static_cast<QDialog&>(w).reject(); });
    ExportFromMenu(modal);
  }
  {
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([](QWidget& w) { static_cast<QDialog&>(w).accept(); });
    modal.ExpectFile(QString());  // the folder dialog cancelled
    ExportFromMenu(modal);
  }
  EXPECT_FALSE(QFileInfo::exists(folder));

  // A folder that cannot be made (a file of that name is in the way) is reported, and the
  // file is left as it was.
  const QString blocker = m_dir.filePath("blocker");
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
  }
  testsupport::ScriptedModal modal;
  modal.ExpectDialog([](QWidget& w) { static_cast<QDialog&>(w).accept(); });
  modal.ExpectFile(blocker + "/inside");
  modal.ExpectMessage(win::IDOK, QStringLiteral("cannot make the folder"));
  ExportFromMenu(modal);
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

}  // namespace
