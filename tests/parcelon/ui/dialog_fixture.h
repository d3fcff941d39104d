/*
 * Supplies dialog tests with a program folder holding a GIF and sample styles, plus short helpers
 * that type, click and read back by control id. SetUp lays out the files and points the user data
 * path into that folder, Open then builds the dialog on it, and TearDown undoes the process-wide
 * changes. Open has to come before the helpers that reach into the dialog, and calling it again
 * gives a fresh one.
 */
#pragma once
// A packager dialog on a program folder of its own, driven like a user would.
#include "parcelon/format/package_trailer.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/parcelon_templates.h"
#include "parcelon/tools/program_pictures.h"
#include "parcelon/ui/packager_dlg.h"
#include "tests/parcelon/package_files.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

namespace parceltest {

struct DialogTest : ::testing::Test {
  ProgramFolder pf;
  QString gif;
  QString savedCwd = QDir::currentPath();
  std::unique_ptr<parcelon::CPackagerDlg> dlg;

  // Imported styles go to the user's folder: one of this test's own.
  QString UserStyle(const QString& name) const { return pf.Path("user-data/parcelon/msgfiles/") + name; }

  void SetUp() override {
    qputenv("XDG_DATA_HOME", pf.Path("user-data").toUtf8());
    gif = pf.Put("anim.gif", parcelon::MakeLogoGif());
    pf.Put("msgfiles/box.gif", parcelon::MakeBlueBoxStyleGif());
    pf.Put("msgfiles/NOTE.EMF", parcelon::MakeScrollStyleEmf());
    pf.Put("msgfiles/readme.txt", "not a style");
  }
  void TearDown() override {
    // The dialog goes first, while its folder and environment are still in place.
    dlg.reset();
    QDir::setCurrent(savedCwd);  // the dialog makes msgfiles/ the current folder
    qunsetenv("XDG_DATA_HOME");
  }
  void Open(bool exportMode = false, const QString& gifPath = {}) {
    dlg = std::make_unique<parcelon::CPackagerDlg>(exportMode, gifPath, pf.folder);
    dlg->Create();
  }
  void Set(int id, const QString& text) { dlg->SetItemText(id, text); }
  void Click(int id) { dlg->Item<QAbstractButton>(id)->click(); }
  QLineEdit* Edit(int id) { return dlg->Item<QLineEdit>(id); }
  QListWidget* Styles() { return dlg->Item<QListWidget>(parcelon::IDC_STYLE_LIST); }
  void ChooseStyle(const QString& name) {
    auto items = Styles()->findItems(name, Qt::MatchExactly);
    // A failed assertion here leaves only this helper; the calling test runs on with the old
    // selection.
    ASSERT_EQ(items.size(), 1);
    Styles()->setCurrentItem(items[0]);
  }
  // The usual minimum: a GIF and an output name.
  void FillBasics() {
    Set(parcelon::IDC_GIF_EDIT, gif);
    Set(parcelon::IDC_OUTPUT_EDIT, pf.Path("out.exe"));
  }
  bool FocusedAndSelected(int id) {
    QLineEdit* e = Edit(id);
    // With an empty edit both texts are empty, so only the focus decides.
    return dlg->focusWidget() == e && e->selectedText() == e->text();
  }
  parcelon::PackageTrailer TrailerOf(const QString& path) {
    QByteArray b = ReadBytes(path);
    parcelon::PackageTrailer t;
    EXPECT_TRUE(parcelon::ReadTrailer(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()), t));
    return t;
  }
};

}  // namespace parceltest
