// The frame list's commands that take frames out to files and in from them, through the real
// window: Export Frame(s) as PNG (the choice of frames and pixels, the folder from the file
// dialog, the files read back with Qt's reader) and Insert Frames from File (a GIF, a PNG,
// undo and redo, Save As checked with giflib, a file refused).
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/gif_node.h"
#include "quillet/document/palette_block.h"
#include "quillet/document/save_options.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/files.h"
#include "tests/support/gif_builder.h"
#include "tests/support/giflib_file.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <QApplication>
#include <QColor>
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
  if (!doc.AddImage({.width = 4,
                     .height = 3,
                     .pixels = patch,
                     .left = 2,
                     .top = 1,
                     .transparent = 0,
                     .delay = 10,
                     .disposal = 1}))
    return false;
  doc.SetQuietSave(true);
  return testsupport::Shown(doc.OnSaveDocument(path, document::SaveOptionsFrom(base::Settings())));
}

class EditorFramesFilesTest : public EditorWindowTest {
 protected:
  bool WriteFixture(const QString& path) override { return WriteExportFixture(path); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorWindowTest::SetUp());
    m_dialog.show();
    m_dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
  }

  // Picks the menu entry; `modal` answers what it then asks.
  void PickFromMenu(int id, testsupport::ScriptedModal& modal) {
    bool picked = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      QAction* action = menu->findChild<QAction*>(QString::number(id));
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

TEST_F(EditorFramesFilesTest, TheChosenFramesAndPixelsAreWritten) {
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
    PickFromMenu(ID_FRAMES_EXPORT_PNG, modal);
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
        EXPECT_EQ(qAlpha(p.argb) == 0 ? got & 0xFF000000u : got, p.argb)
            << w.name.toStdString() << " " << p.x << "," << p.y;
      }
    }
    EXPECT_FALSE(m_dialog.Document()->IsModified()) << "exporting changes nothing";
  }
}

TEST_F(EditorFramesFilesTest, CancelWritesNothingAndAFailureIsReported) {
  const QString folder = m_dir.filePath("out");
  {
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([](QWidget& w) { static_cast<QDialog&>(w).reject(); });
    PickFromMenu(ID_FRAMES_EXPORT_PNG, modal);
  }
  {
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([](QWidget& w) { static_cast<QDialog&>(w).accept(); });
    modal.ExpectFile(QString());  // the folder dialog cancelled
    PickFromMenu(ID_FRAMES_EXPORT_PNG, modal);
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
  PickFromMenu(ID_FRAMES_EXPORT_PNG, modal);
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

// Per frame of a saved file: its pixels' indices, its transparent index, a local palette.
struct SavedFrame {
  std::vector<int> pixels;
  int transparent = -1;
  bool local = false;
  bool operator==(const SavedFrame&) const = default;
};
std::vector<SavedFrame> ReadSaved(const QString& path) {
  std::vector<SavedFrame> frames;
  const testsupport::GifPtr file = testsupport::ReadBack(path);
  if (!file) return frames;
  GifFileType* gif = file.get();
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    SavedFrame f;
    f.pixels.assign(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
    f.transparent = testsupport::TransparentIndexOf(gif, i);
    f.local = image.ImageDesc.ColorMap != nullptr;
    frames.push_back(f);
  }
  return frames;
}
SavedFrame OfNode(const CGifNode* node) {
  int w = 0, h = 0;
  node->GetSize(w, h);
  return {std::vector<int>(node->GetPixels(), node->GetPixels() + w * h), node->GetTransparentIndex(),
          node->GetLocalPalette() != nullptr};
}

TEST_F(EditorFramesFilesTest, InsertFromAGifOrAPngIsOneStep) {
  // A 2 x 2 GIF of its own colours: (250, 10, 10) is nearest the fixture's red (2), (10, 10,
  // 240) its blue (3). Its second frame has index 1 transparent.
  using namespace gifbytes;
  QByteArray screen = Screen(2, 2, 1);
  screen.replace(13, 6, QByteArray("\xFA\x0A\x0A\x0A\x0A\xF0", 6));
  const QString gif = testsupport::WriteWholeFile(
      m_dir.filePath("more.gif"),
      Gif(screen + Gce(7, -1, 1) + gifbytes::Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 0}}) + Gce(8, 1, 1) +
          gifbytes::Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 1}})));
  // A PNG of two colours not in the palette and a clear pixel.
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, 0xFF0A141Eu);
  image.setPixel(1, 0, 0x00000000u);
  image.setPixel(2, 0, 0xFF28323Cu);
  const QString png = m_dir.filePath("one.png");
  ASSERT_TRUE(image.save(png));

  // The fixture's first frame: 48 pixels of red; the white entry 0 is unused, so it becomes
  // the transparent index of the GIF's second frame.
  const SavedFrame first{std::vector<int>(48, 2), -1, false};
  struct {
    const char* name;
    QString file;
    bool localPalettes;
    std::vector<SavedFrame> inserted;  // after the first frame, which is current
  } const cases[] = {
      {"GIF", gif, false, {{{2, 3, 3, 2}, -1, false}, {{2, 0, 0, 0}, 0, false}}},
      // The quantiser's own palette: two colours and the clear pixel's entry after them.
      {"PNG, local palette", png, true, {{{-1, 2, -1}, 2, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    CAGDoc& doc = *m_dialog.Document();
    {
      testsupport::ScriptedModal modal;
      modal.ExpectFile(c.file, c.localPalettes);
      PickFromMenu(ID_FRAMES_INSERT, modal);
      EXPECT_TRUE(modal.LastFileRequest().multiple);
    }
    const int count = 2 + int(c.inserted.size());
    ASSERT_EQ(doc.GetFrameCount(), count);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(m_dialog.FrameList()->count(), count);
    EXPECT_EQ(m_dialog.FrameList()->currentIndex(), 1) << "the first inserted frame is shown";
    EXPECT_EQ(m_dialog.CurrentFrame(), doc.GetFrame(1));
    EXPECT_EQ(OfNode(doc.GetFrame(0)), first);
    std::vector<SavedFrame> inserted;
    for (int i = 1; i <= int(c.inserted.size()); ++i) inserted.push_back(OfNode(doc.GetFrame(i)));
    if (c.localPalettes) {
      // Which entry the quantiser gives which colour is its own: the colours are compared.
      const document::PaletteBlock* local = doc.GetFrame(1)->GetLocalPalette();
      ASSERT_NE(local, nullptr);
      const int a = inserted[0].pixels[0], b = inserted[0].pixels[2];
      EXPECT_EQ(QColor(local->entries[a].peRed, local->entries[a].peGreen, local->entries[a].peBlue), QColor(0x0A141E));
      EXPECT_EQ(QColor(local->entries[b].peRed, local->entries[b].peGreen, local->entries[b].peBlue), QColor(0x28323C));
      inserted[0].pixels[0] = inserted[0].pixels[2] = -1;
    }
    EXPECT_EQ(inserted, c.inserted);

    ClickButton(ID_UNDO);
    EXPECT_EQ(doc.GetFrameCount(), 2);
    EXPECT_EQ(m_dialog.FrameList()->count(), 2);
    ClickButton(ID_REDO);
    ASSERT_EQ(doc.GetFrameCount(), count);

    const QString saved = m_dir.filePath(QStringLiteral("saved.gif"));
    {
      testsupport::ScriptedModal modal;
      modal.ExpectFile(saved);
      ClickButton(ID_SAVE_AS);
    }
    const std::vector<SavedFrame> file = ReadSaved(saved);
    ASSERT_EQ(int(file.size()), count);
    EXPECT_EQ(file[0], first);
    if (!c.localPalettes) EXPECT_EQ(std::vector<SavedFrame>(file.begin() + 1, file.end() - 1), c.inserted);
    else EXPECT_TRUE(file[1].local);
    ASSERT_TRUE(m_dialog.ShowFile(saved));
    EXPECT_EQ(m_dialog.Document()->GetFrameCount(), count);
  }
}

TEST_F(EditorFramesFilesTest, AFileThatCannotBeInsertedChangesNothing) {
  const QString bad = testsupport::WriteWholeFile(m_dir.filePath("bad.png"), "not a picture");
  const QString big = m_dir.filePath("big.png");
  ASSERT_TRUE(QImage(9, 1, QImage::Format_ARGB32).save(big));
  const std::pair<QString, const char*> cases[] = {{bad, "cannot be read as a PNG"}, {big, "outside this animation's"}};
  for (const auto& [file, reason] : cases) {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(file);
    modal.ExpectMessage(win::IDOK, QStringLiteral("No frame was inserted"));
    PickFromMenu(ID_FRAMES_INSERT, modal);
    ASSERT_EQ(modal.Messages().size(), 1u);
    EXPECT_TRUE(modal.Messages()[0].text.contains(QLatin1String(reason))) << modal.Messages()[0].text.toStdString();
    EXPECT_EQ(m_dialog.Document()->GetFrameCount(), 2);
    EXPECT_EQ(m_dialog.FrameList()->count(), 2);
    EXPECT_FALSE(m_dialog.Document()->IsModified());
    EXPECT_FALSE(m_dialog.IsItemEnabled(ID_UNDO));
  }
}

}  // namespace
