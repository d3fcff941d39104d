/*
 * Saves small GIFs built in memory through CEditorSaves and checks what surrounds the write: the
 * compatibility report that may stop it, the optimiser hook that may follow it, and the Save As
 * dialog that supplies name and comment choice. Callbacks stand in for the report and the
 * optimiser, and a scripted modal answers the file dialog. Settings are changed between saves on
 * one CEditorSaves object, and the next save is expected to follow them. A last test covers the
 * file name rule alone.
 */
#include "quillet/app/editor/editor_saves.h"
#include "quillet/app/editor/dlg_save_as.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/document/doc_support.h"

using namespace gifbytes;
using doctest::Slurped;
using namespace quillet;

namespace {

testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

class EditorSavesTest : public doctest::DocTest {
 protected:
  editor::CEditorSaves m_saves{base::Settings()};
};

TEST_F(EditorSavesTest, OptimizerHookRunsAfterANormalSaveOnly) {
  // Both bits matter: the first turns the hook on, and the second selects the Presets entry
  // expected below.
  base::Settings().SetBit(OPT_OPTIMIZE_AFTER_SAVE, true);
  base::Settings().SetBit(OPT_OPTIMIZER_ENTRY_AFTER_SAVE, true);
  int runs = 0;
  // These start as the opposite of what is expected, as does entry, so the checks fail if the hook
  // never runs.
  bool flagDuring = false, modifiedDuring = true;
  editor::OptimizerEntry entry = editor::OptimizerEntry::Wizard;
  QString saved;
  // The hook writes to this test's locals by reference, so m_saves must not save again once they
  // are gone.
  m_saves.SetOptimizeAfterSave([&](CAGDoc& doc, const QString& path, editor::OptimizerEntry e) {
    ++runs;
    entry = e;
    saved = path;
    flagDuring = m_saves.IsOptimizingAfterSave();
    modifiedDuring = doc.IsModified();
  });
  CAGDoc doc;
  Open(doc, Gif(Screen(2, 1, 1) + Image({.w = 2, .h = 1, .pixels = {0, 1}})));
  doc.SetModifiedFlag(true);
  const QString out = m_dir.filePath("out.gif");
  ASSERT_TRUE(m_saves.Save(doc, out));
  // Of the four saves, which all succeed, just the first may count. This one is a preview, the
  // next is quiet, and the last has the option off, so runs stays at 1.
  ASSERT_TRUE(m_saves.Save(doc, out, true)) << "a preview save";
  doc.SetQuietSave(true);
  ASSERT_TRUE(m_saves.Save(doc, out));
  doc.SetQuietSave(false);
  base::Settings().SetBit(OPT_OPTIMIZE_AFTER_SAVE, false);
  ASSERT_TRUE(m_saves.Save(doc, out));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(entry, editor::OptimizerEntry::Presets);
  EXPECT_EQ(saved, out);
  EXPECT_TRUE(flagDuring);
  EXPECT_FALSE(modifiedDuring) << "the optimiser sees the saved document";
  EXPECT_FALSE(m_saves.IsOptimizingAfterSave());
}

TEST_F(EditorSavesTest, AbortInTheReportStopsTheSave) {
  int shown = 0;
  m_saves.SetCompatibilityReport([&](const document::CompatibilityProblems& p) {
    ++shown;
    // Returning false aborts the save. The image below is interlaced, so the first save ends here,
    // before a file exists.
    return !p.interlaced;
  });
  CAGDoc doc;
  Open(doc, Gif(Screen(2, 1, 1) + Image({.w = 2, .h = 1, .pixels = {0, 1}, .interlace = true})));
  EXPECT_FALSE(m_saves.Save(doc, m_dir.filePath("a.gif")));
  EXPECT_FALSE(QFile::exists(m_dir.filePath("a.gif")));
  base::Settings().SetBit(OPT_SHOW_COMPATIBILITY_REPORT, false);  // the report switched off
  EXPECT_TRUE(m_saves.Save(doc, m_dir.filePath("a.gif")));
  // The second save succeeded without asking: the callback would have refused the same document
  // again.
  EXPECT_EQ(shown, 1);
}

TEST_F(EditorSavesTest, SaveAsThroughTheDialog) {
  CAGDoc doc;
  Open(doc, Gif(Screen(2, 1, 1) + Image({.w = 2, .h = 1, .pixels = {0, 1}}) + Comment("c")));
  doc.SetModifiedFlag(true);
  m_modal.ExpectFile(QString(), true);  // cancelled
  EXPECT_FALSE(m_saves.SaveAs(doc, nullptr));
  EXPECT_TRUE(doc.IsModified());
  // The scripted modal keeps the request even when the answer is a cancel, so the dialog's setup
  // can be checked here.
  EXPECT_EQ(m_modal.LastFileRequest().checkBoxText, "Save comment");
  EXPECT_TRUE(m_modal.LastFileRequest().checkBoxState);
  EXPECT_TRUE(m_modal.LastFileRequest().save);
  EXPECT_EQ(m_modal.LastFileRequest().defaultExtension, "gif");
  EXPECT_TRUE(m_modal.LastFileRequest().filter.startsWith("GIF File (*.gif)|*.gif|"));
  EXPECT_EQ(m_modal.LastFileRequest().flags, 0x80846u);
  EXPECT_EQ(m_modal.LastFileRequest().initialPath, m_dir.filePath("in.gif"));
  EXPECT_TRUE(base::Settings().saveComments) << "cancel changes nothing";

  // The second argument is the check box as the user leaves it. Unchecked, it turns saveComments
  // off in time for this same save, so the comment "c" is missing from the written file.
  m_modal.ExpectFile(m_dir.filePath("picture.bmp"), false);
  ASSERT_TRUE(m_saves.SaveAs(doc, nullptr));
  EXPECT_EQ(doc.GetPathName(), m_dir.filePath("picture.bmp.gif"));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(base::Settings().saveComments);
  Slurped g(doc.GetPathName());
  ASSERT_TRUE(g.gif);
  EXPECT_TRUE(g.Comments().empty());
}

TEST(SaveAsName, GifExtensionRule) {
  // The last extension decides, in either case of letters. A name without one is left alone, and a
  // dot in a folder name does not count: "/d.x/a" stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"/d/a.bmp", "/d/a.bmp.gif"}, {"/d/a.GIF", "/d/a.GIF"},
      {"/d/a.gif", "/d/a.gif"},     {"/d/a", "/d/a"},
      {"/d.x/a", "/d.x/a"},         {"/d/a.Gif.png", "/d/a.Gif.png.gif"}};
  for (auto [in, out] : cases) EXPECT_EQ(editor::WithGifExtension(in), out) << in;
}

}  // namespace
