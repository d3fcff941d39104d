#include "quillet/cli/cli.h"

#include "engine_fixture.h"
#include "libs/common/format_thousands.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/settings.h"
#include "quillet/document/gif_extensions.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testopt;

namespace {

static testsupport::TestHookRegistrar reg(&InstallQuilletStrings);

struct CliResult {
  int code;
  QString out, err;
};

CliResult RunCli(const QStringList& args) {
  QString out, err;
  QTextStream o(&out), e(&err);
  cli::Io io{o, e};
  const int code = cli::Run(args, io);
  o.flush();
  e.flush();
  return {code, out, err};
}

class OptimizeCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The command reads the editor's settings: from a store of this test's own.
    platform::SetRegistryFile(m_dir.filePath("registry.json"));
    ResetSettingsToDefaults();
    // Four frames of a square moving over a flat background, eight colours.
    auto doc = MakeDoc(32, 32, 8);
    for (int k = 0; k < 4; ++k) {
      std::vector<uint8_t> px(32 * 32, 1);
      for (int y = 8; y < 16; ++y)
        for (int x = 4 * k; x < 4 * k + 8; ++x) px[size_t(y * 32 + x)] = uint8_t(2 + k);
      AddFrame(*doc, 32, 32, px, -1, 1, 10);
    }
    int loops = 0;
    doc->GetHeader()->SetLoopCount(loops);
    doc->SetQuietSave(true);
    ASSERT_TRUE(doc->OnSaveDocument(In(), SaveOptionsFrom(Settings())));
  }
  void TearDown() override {
    platform::SetRegistryFile(QString());
    ResetSettingsToDefaults();
  }
  QString In() const { return m_dir.filePath("in.gif"); }
  QString Out() const { return m_dir.filePath("out.gif"); }
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(OptimizeCommand, WritesASmallerFileAndReportsTheFigures) {
  const CliResult r = RunCli({"optimize", In(), "-o", Out(), "--no-global-palette"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty());
  const qint64 before = QFileInfo(In()).size(), after = QFileInfo(Out()).size();
  EXPECT_LT(after, before);
  QString sizeBefore = QString::number(before), sizeAfter = QString::number(after);
  FormatThousands(sizeBefore);
  FormatThousands(sizeAfter);
  EXPECT_TRUE(r.out.contains("Before optimization: " + sizeBefore + " Bytes")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("After optimization:  " + sizeAfter + " Bytes")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Mean PSNR:           identical")) << r.out.toStdString();
  const CliResult quiet = RunCli({"optimize", In(), "-o", Out(), "--no-global-palette", "--no-psnr"});
  ASSERT_EQ(quiet.code, 0);
  EXPECT_TRUE(quiet.out.contains("Mean PSNR:           Not available.")) << quiet.out.toStdString();
  // Lossless: a viewer sees the same.
  const auto a = ShownFile(In()), b = ShownFile(Out());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].pixels, b[i].pixels);
}

TEST_F(OptimizeCommand, RefusesALargerResultUnlessAllowed) {
  QFile old(Out());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("keep me");
  old.close();
  // 256 colours for an eight-colour animation, as the editor writes them: the table alone
  // outgrows the input.
  CliResult r = RunCli({"optimize", In(), "-o", Out(), "--colors", "256", "--keep-redundant", "--editor-rules"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("larger")) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("Saving:              Not available.")) << r.out.toStdString();
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("keep me"));
  old.close();

  r = RunCli({"optimize", In(), "-o", Out(), "--colors", "256", "--keep-redundant", "--editor-rules", "--allow-larger"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_GT(QFileInfo(Out()).size(), QFileInfo(In()).size());
}

TEST_F(OptimizeCommand, ErrorsAreOneLine) {
  struct Case {
    QStringList args;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {{"optimize", m_dir.filePath("none.gif"), "-o", Out()}, 1, "none.gif"},
      {{"optimize", In(), "-o", m_dir.filePath("no/such/dir/out.gif")}, 1, "out.gif"},
      {{"optimize", In(), "-o", Out(), "--colors", "1"}, 2, "--colors"},
      {{"optimize", In(), "-o", Out(), "--colors", "x"}, 2, "--colors"},
      {{"optimize", In()}, 2, "usage"},
      {{"optimize", In(), "-o", Out(), "--bogus"}, 2, "usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(Out()));
  }
}

// A batch run adds no bytes the user did not ask for: the editor's personal comment (on in
// its default settings) is written only with --personal-comment.
TEST_F(OptimizeCommand, WritesThePersonalCommentOnlyWhenAsked) {
  for (bool asked : {false, true}) {
    QStringList args{"optimize", In(), "-o", Out(), "--no-global-palette", "--no-psnr"};
    if (asked) args << "--personal-comment";
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    GifPtr gif = ReadBack(Out());
    ASSERT_TRUE(gif);
    const auto comments = Extensions(gif.get(), COMMENT_EXT_FUNC_CODE);
    const bool written = std::any_of(comments.begin(), comments.end(),
                                     [](const std::string& c) { return c.ends_with(gifext::kPersonalMarker); });
    EXPECT_EQ(written, asked);
  }
}
