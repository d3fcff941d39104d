// Every dialog of both programs, shown with the fonts the desktop gives it: no text is wider
// than its control. A new dialog is one more row in the table.
#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/qt_modal.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/ui/packager_dlg.h"
#include "parcelon/ui/ready_dlg.h"
#include "quillet/app/ui/dlg_compat_report.h"
#include "quillet/app/ui/editor_dlg.h"
#include "quillet/app/ui/options_dlg.h"
#include "quillet/app/ui/properties_dlg.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/crop_dlg.h"
#include "quillet/optimize_run/ui/progress_dlg.h"
#include "quillet/optimize_run/ui/result_dlg.h"
#include "quillet/optimize_run/ui/wizard_sheet.h"
#include "quillet/palette/ui/gradient_dlg.h"
#include "quillet/palette/ui/palette_dialogs.h"
#include "quillet/preview/ui/preview_dlg.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_fixture.h"
#include "tests/support/clipped_texts.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace quillet;

namespace {

// One row of the table: `name` goes into the trace of a failure, `open` builds the window. The
// test calls `open` once for each font, so it must build a new window on every call and hand over
// its ownership.
struct Case {
  const char* name;
  // Makes the window, shown; `folder` holds the fixture files.
  std::function<std::unique_ptr<QWidget>(const QString& folder)> open;
};

// Creates the dialog and gives it up as a plain QWidget, the type the rows return. Create is
// checked with EXPECT because the ASSERT macros return without a value and do not compile in a
// function that returns one.
template <typename Dialog>
std::unique_ptr<QWidget> Shown(std::unique_ptr<Dialog> dialog) {
  EXPECT_TRUE(dialog->Create());
  return dialog;
}

// The strings go in first because the filter text is read from the string table. Only the save
// form asks for the check box.
std::unique_ptr<QWidget> FileDialog(const QString& folder, bool save) {
  InstallQuilletStrings();
  dialogs::FileDialogRequest request;
  request.save = save;
  request.filter = QuilletString(IDS_GIF_FILTER);
  request.initialPath = folder;
  if (save) request.checkBoxText = QStringLiteral("Save comment");
  QCheckBox* check = nullptr;
  std::unique_ptr<QFileDialog> dialog = dialogs::MakeFileDialog(request, &check);
  // Makes Qt build the dialog from its own widgets. A native dialog would have no tree view to
  // find below and no child controls to measure.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setViewMode(QFileDialog::Detail);
  dialog->show();
  // The folder's entries arrive from the file system model's own thread.
  auto* view = dialog->findChild<QTreeView*>();
  // Runs the event loop until the list has two rows, for the two .gif files the test writes; more
  // are allowed. The null check comes first, so a dialog without a tree view fails here before the
  // lambda can use the pointer.
  EXPECT_TRUE(view && QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }));
  return dialog;
}

// The fixture file as a document, for the dialogs that show one; read once.
CAGDoc& FixtureDoc(const QString& folder) {
  // Static, so the rows share one document through both font rounds. The header is null until a
  // file is open; after that `folder` is no longer used. A row that altered the document would
  // pass the change on to later rows.
  static CAGDoc doc;
  if (!doc.GetHeader()) {
    EXPECT_TRUE(testsupport::Shown(doc.OnOpenDocument(folder + "/anim.gif")));
  }
  return doc;
}

// The wizard on one of its pages, reached by Next from the first page as a user does;
// `paletteYes` is the first page's choice (the colour-count page or the colour-analysis page).
std::unique_ptr<QWidget> WizardAt(const QString& folder, bool paletteYes, int page) {
  InstallQuilletStrings();
  auto sheet = std::make_unique<COWSheet>(FixtureDoc(folder), nullptr);
  sheet->show();
  // The choice must be made before the first Next, because it decides which pages follow.
  sheet->ActivePage()->Body().Item<QAbstractButton>(paletteYes ? IDC_OW_YES : IDC_OW_NO)->click();
  // Stops on the wanted page, or after four steps if that page is not on the chosen path. The
  // bound keeps a wrong page id from looping without end; the check below then reports it.
  for (int step = 0; step < 4 && sheet->currentId() != page; ++step) sheet->next();
  EXPECT_EQ(sheet->currentId(), page);
  return sheet;
}

// Each row installs its own program's strings before it builds anything. The table is walked
// twice, so in the second round the quillet rows run after the parcelon rows and cannot rely on
// what was installed before them.
const Case kCases[] = {
    {"main editor with the fill tool",
     [](const QString& folder) {
       InstallQuilletStrings();
       auto dialog = std::make_unique<CEditorDlg>();
       // Shown is not used here because the dialog has to exist before it can load the file, and
       // the tool is picked after that.
       EXPECT_TRUE(dialog->Create());
       EXPECT_TRUE(dialog->ShowFile(folder + "/anim.gif"));
       dialog->Notify(ID_TOOL_FILL, 0);  // shows the similarity box
       return std::unique_ptr<QWidget>(std::move(dialog));
     }},
    {"options",
     [](const QString&) {
       InstallQuilletStrings();
       return Shown(std::make_unique<COptionsDlg>(true, nullptr));
     }},
    {"properties",
     [](const QString& folder) {
       InstallQuilletStrings();
       auto dialog = std::make_unique<CPropertiesDlg>();
       // The values are filled in before Shown creates the window, so the measured dialog already
       // holds the fixture's header and first frame.
       dialog->Fill(*FixtureDoc(folder).GetHeader(), *FixtureDoc(folder).GetFrame(0));
       return Shown(std::move(dialog));
     }},
    {"crop",
     [](const QString& folder) {
       InstallQuilletStrings();
       return Shown(std::make_unique<CCropDlg>(&FixtureDoc(folder), FixtureDoc(folder).GetFrame(0), nullptr));
     }},
    {"confirm palette operation",
     [](const QString&) {
       InstallQuilletStrings();
       return Shown(std::make_unique<CConfirmPaletteDlg>(true, nullptr));
     }},
    {"add colors",
     [](const QString&) {
       InstallQuilletStrings();
       return Shown(std::make_unique<CAddColorsDlg>(200, nullptr));
     }},
    {"sort by",
     [](const QString&) {
       InstallQuilletStrings();
       return Shown(std::make_unique<CSortByDlg>(0, nullptr));
     }},
    {"gradient",
     [](const QString&) {
       InstallQuilletStrings();
       return Shown(std::make_unique<CGradientDlg>(0x000000ff, 0x00ff0000, nullptr));
     }},
    {"compatibility report",
     [](const QString&) {
       InstallQuilletStrings();
       return Shown(std::make_unique<CDlgCompatReport>(document::CompatibilityProblems{
           .localPalette = true, .previousState = true, .interlaced = true, .userInput = true, .manyComments = true}));
     }},
    {"preview",
     [](const QString& folder) {
       InstallQuilletStrings();
       const QString path = folder + "/anim.gif";
       return Shown(std::make_unique<CPreviewDlg>(path, int(QFileInfo(path).size())));
     }},
    {"wizard: global palette", [](const QString& folder) { return WizardAt(folder, true, IDD_OW_SPAL); }},
    {"wizard: colours", [](const QString& folder) { return WizardAt(folder, true, IDD_OW_CLRS); }},
    {"wizard: colour analysis", [](const QString& folder) { return WizardAt(folder, false, IDD_OW_CLRS2); }},
    {"wizard: options", [](const QString& folder) { return WizardAt(folder, true, IDD_OW_OPTION); }},
    {"wizard: summary", [](const QString& folder) { return WizardAt(folder, true, IDD_OW_DONE); }},
    {"optimisation progress",
     [](const QString& folder) {
       InstallQuilletStrings();
       auto dialog = std::make_unique<CProgressDlg>(FixtureDoc(folder), optimize::OptimizationPresets{},
                                                    folder + "/a long file name of an animation.gif",
                                                    document::PersonalCommentOption{}, nullptr);
       EXPECT_TRUE(dialog->Create());
       // The stage begins only after Create and before the window is handed over, so the stage is
       // already set when the texts are measured.
       dialog->BeginStage(IDS_STAGE_REMOVING_REDUNDANT_PIXELS, 10);
       return std::unique_ptr<QWidget>(std::move(dialog));
     }},
    {"optimisation result",
     [](const QString& folder) {
       InstallQuilletStrings();
       // Values of nine and eight digits, passed directly because the fixture is not optimised
       // here.
       return Shown(std::make_unique<CResultDlg>(123456789u, 98765432u, folder + "/anim.gif", true, nullptr));
     }},
    {"open file dialog", [](const QString& folder) { return FileDialog(folder, false); }},
    {"save as file dialog", [](const QString& folder) { return FileDialog(folder, true); }},
    {"packager",
     [](const QString& folder) {
       parcelon::InstallParcelonStrings();
       return Shown(std::make_unique<parcelon::CPackagerDlg>(false, QString(), folder));
     }},
    {"packager font with its colours",
     [](const QString&) {
       parcelon::InstallParcelonStrings();
       auto dialog = std::make_unique<QFontDialog>(QFont(QStringLiteral("Liberation Sans"), 14));
       dialog->setOption(QFontDialog::DontUseNativeDialog, true);
       // 0x000000ff is red, with the low byte first as in 0x00BBGGRR. The list becomes a child of
       // the dialog, so the search for clipped texts reaches it too.
       dialogs::AddFontColorList(*dialog, 0x000000ff);
       dialog->show();
       return std::unique_ptr<QWidget>(std::move(dialog));
     }},
    {"packager ready box",
     [](const QString& folder) {
       parcelon::InstallParcelonStrings();
       return Shown(std::make_unique<parcelon::CReadyDlg>(folder + "/out.exe"));
     }},
};

// Writes the files once, then opens each row in each font and measures it. EXPECT on the clipped
// texts lets the remaining rows run after one fails, so a single run lists the dialogs that need
// more room.
TEST(DialogTexts, NoTextIsWiderThanItsControl) {
  QTemporaryDir dir;
  UseFreshEditorSettings(dir.path());
  ASSERT_TRUE(WriteEditorFixture(dir.filePath("anim.gif")));
  // A large file and a long name give the size and date columns something to show.
  QFile big(dir.filePath("a long file name of an animation.gif"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // Sets the length without writing the content. This file is also the second entry that
  // FileDialog waits for.
  ASSERT_TRUE(big.resize(123456789));
  big.close();
  // The test platform's font, and the size a desktop usually gives its sans font.
  const QFont platformFont = QApplication::font();
  QFont desktopFont(QStringLiteral("DejaVu Sans"));
  desktopFont.setPointSize(10);
  for (const QFont& font : {platformFont, desktopFont}) {
    // Must come before the rows open their windows, so that the dialogs lay themselves out in this
    // font.
    QApplication::setFont(font);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + " in " + font.toString().toStdString());
      // The window is destroyed at the end of each pass, so one row's window is gone before the
      // next one opens.
      std::unique_ptr<QWidget> window = c.open(dir.path());
      ASSERT_TRUE(window);
      const auto clipped = testsupport::FindClippedTexts(window.get());
      EXPECT_TRUE(clipped.empty()) << testsupport::Describe(clipped);
    }
  }
  QApplication::setFont(platformFont);
  DropEditorSettings();
}

}  // namespace
