// Reading the file to play: what is kept, and every way it can fail with its message.
#include "quillet/preview/preview_file.h"
#include "tests/preview/preview_support.h"
#include "tests/support/gif_builder.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The name is fixed, so a second call for the same folder replaces the first content. `f` closes
// on return, which flushes it, so the caller can copy or load the path at once.
QString WriteBytes(const QTemporaryDir& dir, const QByteArray& bytes) {
  const QString path = dir.filePath(QStringLiteral("raw.gif"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// A GIF with a logical screen and a global palette but no image.
QByteArray ScreenOnly() {
  QByteArray b("GIF89a");
  b += gifbytes::U16(4) + gifbytes::U16(4);
  b += char(0x80);  // global table of 2 entries
  b += char(0) + QByteArray(1, 0);
  // Two entries of three bytes each; the trailer follows directly, where a reader would otherwise
  // meet an image block.
  b += QByteArray(6, char(0xFF));
  b += char(0x3B);
  return b;
}

TEST(PreviewFile, LoadFailuresSayWhyAndLeaveNothing) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("good.gif"));
  previewtest::WriteAnimation(previewtest::Cases()[0], good);
  struct Case {
    const char* name;
    QString path;
    int failAt;
    QString message;
    QString cause{};  // the second line of a file the reader refused
  } cases[] = {
      {"missing", dir.filePath(QStringLiteral("none.gif")), -1, QStringLiteral("Cannot find the file")},
      {"not a GIF", WriteBytes(dir, "not a picture at all"), -1, QStringLiteral("Unable to open the file"),
       QStringLiteral("not a GIF image")},
      {"no frames", "", -1, QStringLiteral("does not contain any frames to play")},
      {"header cannot be made", good, 0, QStringLiteral("Unable to open the file")},
      {"frame cannot be made", good, 2, QStringLiteral("Unable to open the file")},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty path marks the case whose file is made only now. It passes through raw.gif, so it
    // must come after the "not a GIF" case has loaded that same file.
    if (c.path.isEmpty())
      c.path = dir.filePath(QStringLiteral("screen.gif")), QFile::copy(WriteBytes(dir, ScreenOnly()), c.path);
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(1, c.message);
    if (c.failAt >= 0) modal.ExpectMessage(1);  // the second text of an allocation failure
    if (!c.cause.isEmpty()) modal.ExpectMessage(1, c.cause);
    CPreviewFile file;
    file.SetMakeFailAt(c.failAt);
    EXPECT_FALSE(testsupport::Shown(file.Load(c.path)));
    // Failing at 0 and at 2 must pass the same checks, so a load that breaks off later also gives
    // up what it had made.
    EXPECT_EQ(file.FrameCount(), 0);
    EXPECT_EQ(file.Header(), nullptr);
    EXPECT_TRUE(modal.AllUsed());
  }
}

TEST(PreviewFile, KeepsFramesInOrderWithTheirTimingAndTheLooping) {
  QTemporaryDir dir;
  // A count of 0 goes with both no looping block and endless looping, so only IsInfinite tells -1
  // from 0.
  const struct {
    int loops;  // as written: -1 none
    int count;
    bool infinite;
  } cases[] = {{-1, 0, false}, {0, 0, true}, {1, 1, false}, {3, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops);
    // Five frames with different rectangles and disposals 1, 2, 3, 1, 1, so a frame out of place
    // shows up. Their delays are all 0 until frame 2 gets 25, which reveals a timing given to the
    // wrong frame.
    previewtest::AnimationSpec spec = previewtest::Cases()[4];
    spec.loops = c.loops;
    spec.frames[2].delay = 25;
    const QString path = dir.filePath(QStringLiteral("loops.gif"));
    previewtest::WriteAnimation(spec, path);
    testsupport::ScriptedModal modal;
    CPreviewFile file;
    ASSERT_TRUE(testsupport::Shown(file.Load(path)));
    EXPECT_EQ(file.LoopCount(), c.count);
    EXPECT_EQ(file.IsInfinite(), c.infinite);
    // Ends the test on a mismatch, since the loop below indexes the spec with the file's own frame
    // count.
    ASSERT_EQ(file.FrameCount(), int(spec.frames.size()));
    for (int k = 0; k < file.FrameCount(); ++k) {
      EXPECT_EQ(file.Frame(k).GetFrameRect(), spec.frames[size_t(k)].rect);
      EXPECT_EQ(file.Frame(k).GetDisposal(), spec.frames[size_t(k)].disposal);
      EXPECT_EQ(file.Frame(k).GetDelay(), spec.frames[size_t(k)].delay);
    }
  }
}

}  // namespace
