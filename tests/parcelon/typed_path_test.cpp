// Paths typed into the packager's fields mean the folder Parcelon was started in.
#include "parcelon/packager_options.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

TEST(TypedPath, RelativeMeansTheStartFolderAndIsGivenInFull) {
  QTemporaryDir dir;
  const QString start = dir.path();
  testsupport::WriteWholeFile(dir.filePath("anim.gif"), "GIF89a");
  struct Case {
    const char* typed;
    bool mustExist;
    QString expected;
  };
  const Case cases[] = {
      {"", true, ""},
      {"anim.gif", true, start + "/anim.gif"},
      {"./sub/../anim.gif", true, start + "/anim.gif"},
      {"elsewhere.gif", true, "elsewhere.gif"},  // not here: left for the search of the folders
      {"out.exe", false, start + "/out.exe"},    // an output need not exist yet
      {"/abs/./x.exe", false, "/abs/x.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(parcelon::ResolveTypedPath(QString::fromUtf8(c.typed), start, c.mustExist), c.expected);
  }
}

}  // namespace
