#include "quillet/optimize/optimizer.h"

#include "engine_fixture.h"
#include "libs/common/common_strings.h"
#include "libs/common/error_slot.h"
#include "libs/files/atomic_file.h"
#include "quillet/base/settings.h"
#include "quillet/optimize/progress_slot.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>
#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

using namespace quillet;

using namespace testopt;
using optimize::OptimizeToFile;

namespace {

static testsupport::TestHookRegistrar reg(&InstallQuilletStrings);

constexpr optimize::OptimizationPresets kGlobal64{1, 64, 0, 1, 1, 0};
constexpr optimize::OptimizationPresets kAnalyze{0, 64, 0, 1, 0, 0};
constexpr optimize::OptimizationPresets kPlain{0, 64, 0, 0, 0, 0};

class OptimizerTest : public testing::Test {
 protected:
  void SetUp() override {
    base::ResetSettingsToDefaults();
    base::Settings().SetBit(OPT_WRITE_PERSONAL_COMMENT, false);
    common::c32ClearDLLErrInfo();
  }
  void TearDown() override { base::ResetSettingsToDefaults(); }
  QString Out(const char* name = "out.gif") const { return m_dir.filePath(QString::fromLatin1(name)); }

  QTemporaryDir m_dir;
};

std::vector<uint8_t> Ramp(int count, int modulo, int offset = 0) {
  std::vector<uint8_t> px(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) px[size_t(i)] = uint8_t((i + offset) % modulo);
  return px;
}

}  // namespace

TEST_F(OptimizerTest, OneOpaqueFrameKeepsAllColorsItAskedFor) {
  // 64 distinct colours, 64 asked: nothing may be lost (63 would merge two of them).
  auto doc = MakeDoc(16, 4, 64);
  AddFrame(*doc, 16, 4, Ramp(64, 64));
  ASSERT_TRUE(OptimizeToFile(*doc, kGlobal64, Out(), document::PersonalCommentFrom(base::Settings())));
  GifPtr gif = ReadBack(Out());
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->SColorMap->ColorCount, 64);
  GraphicsControlBlock gcb;
  ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &gcb), GIF_OK);
  EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
  EXPECT_EQ(ShownFile(Out())[0].pixels, ShownDocument(*doc)[0].pixels);
}

TEST_F(OptimizerTest, TransparencyTakesTheLastEntryWhichIsBlack) {
  auto doc = MakeDoc(8, 8, 16);
  std::vector<uint8_t> px = Ramp(64, 16);
  AddFrame(*doc, 8, 8, px, 5);
  AddFrame(*doc, 8, 8, Ramp(64, 16, 3), 5);
  optimize::OptimizationPresets p = kGlobal64;
  p.removeRedundant = 0;
  ASSERT_TRUE(OptimizeToFile(*doc, p, Out(), document::PersonalCommentFrom(base::Settings())));
  GifPtr gif = ReadBack(Out());
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->SColorMap->ColorCount, 64);
  const GifColorType& last = gif->SColorMap->Colors[63];
  EXPECT_EQ(last.Red + last.Green + last.Blue, 0);
  for (int i = 0; i < 2; ++i) {
    GraphicsControlBlock gcb;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &gcb), GIF_OK);
    EXPECT_EQ(gcb.TransparentColor, 63);
  }
  // 16 colours fit in 63: the picture, transparent holes included, is unchanged.
  const auto before = ShownDocument(*doc), after = ShownFile(Out());
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].pixels, after[i].pixels);
}

TEST_F(OptimizerTest, AnalysisPutsTheBackgroundColorFirst) {
  auto doc = MakeDoc(4, 1, 8, 3);
  AddFrame(*doc, 4, 1, {0, 1, 5, 0});
  AddFrame(*doc, 4, 1, {5, 1, 0, 1});
  ASSERT_TRUE(OptimizeToFile(*doc, kAnalyze, Out(), document::PersonalCommentFrom(base::Settings())));
  GifPtr gif = ReadBack(Out());
  ASSERT_TRUE(gif);
  const auto colors = DistinctColors(8);
  EXPECT_EQ(gif->SBackGroundColor, 0);
  ASSERT_EQ(gif->SColorMap->ColorCount, 4);  // background + the three used colours
  const GifColorType& c0 = gif->SColorMap->Colors[0];
  EXPECT_EQ(c0.Red, colors[3].peRed);
  EXPECT_EQ(c0.Green, colors[3].peGreen);
  EXPECT_EQ(c0.Blue, colors[3].peBlue);
  const auto before = ShownDocument(*doc), after = ShownFile(Out());
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].pixels, after[i].pixels);
}

TEST_F(OptimizerTest, ALocalPaletteThatDoesNotFitKeepsOnlyItsUsedColors) {
  auto doc = MakeDoc(20, 10, 200);
  AddFrame(*doc, 20, 10, Ramp(200, 200));
  AddFrame(*doc, 20, 10, Ramp(200, 100));
  const auto local = DistinctColors(128, 101);
  doc->GetFrame(1)->SetLocalPalette(128, local.data());
  ASSERT_TRUE(OptimizeToFile(*doc, kAnalyze, Out(), document::PersonalCommentFrom(base::Settings())));
  GifPtr gif = ReadBack(Out());
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->SavedImages[0].ImageDesc.ColorMap, nullptr);
  ASSERT_NE(gif->SavedImages[1].ImageDesc.ColorMap, nullptr);
  EXPECT_EQ(gif->SavedImages[1].ImageDesc.ColorMap->ColorCount, 128);  // 100 used, rounded up
  const auto before = ShownDocument(*doc), after = ShownFile(Out());
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].pixels, after[i].pixels);
}

TEST_F(OptimizerTest, CommentsAndThePersonalComment) {
  struct Case {
    int keepComments;
    bool personalSetting;
    std::vector<std::string> expected;
  };
  const std::string marker("\x01ORVPCMT", 8);
  const Case cases[] = {
      {0, false, {}},
      {0, true, {"me" + marker}},
      {1, false, {"hello"}},
      {1, true, {"hello", "node" + marker}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keepComments * 10 + c.personalSetting);
    base::Settings().SetBit(OPT_WRITE_PERSONAL_COMMENT, c.personalSetting);
    base::Settings().personalComment = QStringLiteral("me");
    auto doc = MakeDoc(2, 2, 4);
    doc->AddComment(std::string("hello"), -1, false);
    doc->AddComment(std::string(""), -1, false);
    AddFrame(*doc, 2, 2, {0, 1, 2, 3});
    doc->AddComment(std::string("node"), -1, true);
    optimize::OptimizationPresets p = kPlain;
    p.keepComments = c.keepComments;
    ASSERT_TRUE(OptimizeToFile(*doc, p, Out(), document::PersonalCommentFrom(base::Settings())));
    GifPtr gif = ReadBack(Out());
    ASSERT_TRUE(gif);
    EXPECT_EQ(Extensions(gif.get(), COMMENT_EXT_FUNC_CODE), c.expected);
  }
}

TEST_F(OptimizerTest, LoopingBlock) {
  struct Case {
    int loops;
    bool infinite;
    std::vector<std::string> expected;  // application blocks: identifier and data
  };
  const Case cases[] = {
      {0, false, {}},
      {0, true, {"NETSCAPE2.0" + std::string("\x01\x00\x00", 3)}},
      {7, true, {"NETSCAPE2.0" + std::string("\x01\x00\x00", 3)}},
      {300, false, {"NETSCAPE2.0" + std::string("\x01\x2c\x01", 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    auto doc = MakeDoc(2, 1, 2);
    int loops = c.loops;
    doc->GetHeader()->SetLoopCount(loops);
    doc->GetHeader()->SetInfiniteLoop(c.infinite);
    AddFrame(*doc, 2, 1, {0, 1});
    ASSERT_TRUE(OptimizeToFile(*doc, kPlain, Out(), document::PersonalCommentFrom(base::Settings())))
        << common::c32GetDLLErrInfo().text.toStdString() << common::c32GetDLLErrInfo().id << " "
        << common::c32GetDLLErrInfo().location;
    GifPtr gif = ReadBack(Out());
    ASSERT_TRUE(gif);
    std::vector<std::string> app = Extensions(gif.get(), APPLICATION_EXT_FUNC_CODE);
    EXPECT_EQ(app, c.expected);
  }
}

TEST_F(OptimizerTest, TableSizesAreRoundedUpToPowersOfTwo) {
  struct Case {
    int colors, size, bits;
  };
  for (const Case& c : {Case{129, 256, 8}, Case{3, 4, 2}, Case{2, 2, 1}, Case{64, 64, 6}}) {
    SCOPED_TRACE(c.colors);
    auto doc = MakeDoc(4, 1, c.colors);
    AddFrame(*doc, 4, 1, {0, 1, 1, 0});
    ASSERT_TRUE(OptimizeToFile(*doc, kPlain, Out(), document::PersonalCommentFrom(base::Settings())));
    GifPtr gif = ReadBack(Out());
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->SColorMap->ColorCount, c.size);
    EXPECT_EQ(gif->SColorMap->BitsPerPixel, c.bits);
  }
}

TEST_F(OptimizerTest, LosslessPresetsShowTheSameAnimation) {
  // Moving square over a fixed background, with every disposal method and transparency.
  auto doc = MakeDoc(12, 10, 16);
  std::vector<uint8_t> bg(120, 1);
  AddFrame(*doc, 12, 10, bg, -1, 1, 10);
  for (int k = 0; k < 6; ++k) {
    std::vector<uint8_t> px = bg;
    for (int y = 2; y < 6; ++y)
      for (int x = k; x < k + 4; ++x) px[size_t(y * 12 + x)] = uint8_t(2 + k);
    px[0] = 15;  // transparent
    AddFrame(*doc, 12, 10, px, 15, k % 4, 5 + k);
  }
  for (const optimize::OptimizationPresets& p :
       {kAnalyze, kPlain, optimize::OptimizationPresets{0, 64, 0, 1, 1, 0},
        optimize::OptimizationPresets{0, 64, 0, 0, 1, 0}, optimize::OptimizationPresets{1, 64, 0, 0, 1, 0}}) {
    SCOPED_TRACE(p.analyzeColors * 100 + p.removeRedundant * 10 + p.globalPalette);
    ASSERT_TRUE(OptimizeToFile(*doc, p, Out(), document::PersonalCommentFrom(base::Settings())));
    const auto before = ShownDocument(*doc), after = ShownFile(Out());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].pixels, after[i].pixels) << i;
      EXPECT_EQ(before[i].delay, after[i].delay) << i;
    }
  }
}

TEST_F(OptimizerTest, ColorsThatFitStayIdenticalWithDither) {
  // Fifteen opaque colours in a busy pattern, and transparent pixels whose table colour is
  // no colour the picture shows: nothing needs dithering, so nothing may change.
  auto doc = MakeDoc(16, 12, 16);
  for (int k = 0; k < 4; ++k) {
    std::vector<uint8_t> px = Ramp(16 * 12, 15, k * 3);
    for (size_t i = size_t(k); i < px.size(); i += 5) px[i] = 15;
    AddFrame(*doc, 16, 12, px, 15, 1, 10);
  }
  const optimize::OptimizerOptions rules[] = {optimize::OptimizerOptions{}, optimize::OptimizerOptions::Smallest()};
  for (int colors : {16, 64, 256})
    for (const optimize::OptimizerOptions& options : rules) {
      SCOPED_TRACE(colors * 10 + options.sizeDriven);
      ASSERT_TRUE(OptimizeToFile(*doc, optimize::OptimizationPresets{1, colors, 1, 1, 1, 0}, Out(),
                                 document::PersonalCommentFrom(base::Settings()), options));
      const auto before = ShownDocument(*doc), after = ShownFile(Out());
      ASSERT_EQ(before.size(), after.size());
      for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].pixels, after[i].pixels) << i;
    }
}

// Under quillet-cli's rules, a file whose colours all fit in the palette asked for is not
// quantised: it is written as the lossless stages write it (here each frame's transparent
// index is a colour the other frames show, which one global palette would have to hold
// besides its transparent entry).
TEST_F(OptimizerTest, ColorsThatFitAreWrittenAsTheLosslessStagesWriteThem) {
  auto doc = MakeDoc(12, 8, 16);
  for (int k = 0; k < 4; ++k) AddFrame(*doc, 12, 8, Ramp(12 * 8, 16, k * 5), k * 4, 1, 10);
  const auto options = optimize::OptimizerOptions::Smallest();
  const auto personal = document::PersonalCommentFrom(base::Settings());
  QByteArray quantised, lossless;
  ASSERT_TRUE(optimize::OptimizeToMemory(*doc, kGlobal64, personal, quantised, options));
  ASSERT_TRUE(
      optimize::OptimizeToMemory(*doc, optimize::OptimizationPresets{0, 64, 0, 1, 1, 0}, personal, lossless, options));
  EXPECT_EQ(quantised, lossless);
  ASSERT_TRUE(OptimizeToFile(*doc, kGlobal64, Out(), personal, options));
  const auto before = ShownDocument(*doc), after = ShownFile(Out());
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].pixels, after[i].pixels) << i;
}

TEST_F(OptimizerTest, FailuresAreRecordedAndLeaveTheOldFile) {
  {
    auto doc = MakeDoc(2, 2, 4);
    doc->AddComment(std::string("only a comment"), -1, false);
    EXPECT_FALSE(OptimizeToFile(*doc, kGlobal64, Out(), document::PersonalCommentFrom(base::Settings())));
    EXPECT_EQ(common::c32GetDLLErrInfo().id, IDS_NO_FRAME_TO_OPTIMIZE);
  }
  auto doc = MakeDoc(4, 4, 4);
  AddFrame(*doc, 4, 4, Ramp(16, 4));
  {
    common::c32ClearDLLErrInfo();
    EXPECT_FALSE(OptimizeToFile(*doc, kGlobal64, m_dir.filePath("missing/folder/out.gif"),
                                document::PersonalCommentFrom(base::Settings())));
    // A failed write is reported as one, with the system's reason, not as a lack of memory.
    EXPECT_EQ(common::c32GetDLLErrInfo().id, IDS_CANNOT_SAVE);
    EXPECT_TRUE(common::c32GetDLLErrInfo().text.contains("No such file or directory"))
        << common::c32GetDLLErrInfo().text.toStdString();
  }
  {
    QFile old(Out("old.gif"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous content");
    old.close();
    files::AtomicFileFaults faults;
    faults.failWriteAtByte = 20;
    files::SetAtomicFileFaults(&faults);
    EXPECT_FALSE(OptimizeToFile(*doc, kGlobal64, Out("old.gif"), document::PersonalCommentFrom(base::Settings())));
    files::SetAtomicFileFaults(nullptr);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous content"));
  }
}

namespace {
struct AbortAt : optimize::IProgressSink {
  int steps = 0, abortAt = 0;
  std::vector<int> stages;
  void BeginStage(int id, int) override { stages.push_back(id); }
  bool StepOrAbort() override { return ++steps >= abortAt; }
  void CompleteStage() override {}
};
}  // namespace

TEST_F(OptimizerTest, AnAbortAtAnyStepEndsTheRunWithoutAFile) {
  auto doc = MakeDoc(4, 4, 4);
  AddFrame(*doc, 4, 4, Ramp(16, 4));
  AddFrame(*doc, 4, 4, Ramp(16, 4, 1));
  // Count the steps of a whole run, then abort at each of them in turn.
  AbortAt counter;
  counter.abortAt = 1 << 30;
  optimize::SetProgressSlot(&counter);
  ASSERT_TRUE(OptimizeToFile(*doc, kGlobal64, Out(), document::PersonalCommentFrom(base::Settings())));
  const int total = counter.steps;
  EXPECT_EQ(counter.stages, (std::vector<int>{IDS_STAGE_ANALYZING, IDS_STAGE_GLOBAL_PALETTE,
                                              IDS_STAGE_REMOVING_REDUNDANT_PIXELS, IDS_STAGE_COLLECTING_FINAL}));
  for (int at = 1; at <= total; ++at) {
    AbortAt sink;
    sink.abortAt = at;
    optimize::SetProgressSlot(&sink);
    const QString path = Out("aborted.gif");
    EXPECT_FALSE(OptimizeToFile(*doc, kGlobal64, path, document::PersonalCommentFrom(base::Settings()))) << at;
    EXPECT_FALSE(QFile::exists(path)) << at;
  }
  optimize::SetProgressSlot(nullptr);
}

TEST_F(OptimizerTest, DocumentSizeOfSavedAndModifiedDocuments) {
  auto doc = MakeDoc(4, 4, 4);
  AddFrame(*doc, 4, 4, Ramp(16, 4));
  doc->SetModifiedFlag(true);

  // A private temporary folder holding a link planted under the measuring file's name.
  QTemporaryDir tmp;
  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", tmp.path().toLocal8Bit());
  QFile victim(Out("victim.txt"));
  ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
  victim.write("victim");
  victim.close();
  ASSERT_TRUE(QFile::link(victim.fileName(), tmp.filePath("~fdopti.89a")));

  const uint32_t measured = optimize::MeasureDocumentSize(*doc, true, document::SaveOptionsFrom(base::Settings()));
  qputenv("TMPDIR", oldTmp);
  EXPECT_GT(measured, 30u);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(doc->IsQuietSave());
  ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
  EXPECT_EQ(victim.readAll(), QByteArray("victim"));
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"~fdopti.89a"});  // only the planted link; the measuring folder is gone

  QFile file(Out("saved.gif"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(1234, 'x'));
  file.close();
  doc->SetPathName(Out("saved.gif"), false);
  doc->SetModifiedFlag(false);
  EXPECT_EQ(optimize::MeasureDocumentSize(*doc, true, document::SaveOptionsFrom(base::Settings())), 1234u);
  EXPECT_FALSE(doc->IsModified());
}

// quillet-cli's form: tables no larger than the colours in use (no unused background entry,
// no unused quantiser entries; with a global palette asked for, colours that fit are not
// quantised at all) and the same picture. The second frame names a transparent index that
// no pixel uses; it must not take over a colour in use.
TEST_F(OptimizerTest, SmallestFormWritesTablesOnlyAsLargeAsTheColorsInUse) {
  struct Case {
    const char* name;
    optimize::OptimizationPresets presets;
    int editorTable, smallestTable;
  };
  const Case cases[] = {{"global palette", kGlobal64, 64, 4}, {"analysis", {0, 64, 0, 1, 1, 0}, 8, 4}};
  std::vector<uint8_t> first(64), second(64);
  const uint8_t used[] = {0, 1, 2, 5};
  for (size_t i = 0; i < 64; ++i) {
    first[i] = used[(i / 3) % 4];
    second[i] = i < 20 ? used[(i / 5) % 4] : first[i];
  }
  auto doc = MakeDoc(8, 8, 16, 3);  // background 3: no pixel uses it
  AddFrame(*doc, 8, 8, first);
  AddFrame(*doc, 8, 8, second, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OptimizeToFile(*doc, c.presets, Out(), document::PersonalCommentFrom(base::Settings())));
    GifPtr editor = ReadBack(Out());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->SColorMap->ColorCount, c.editorTable);
    ASSERT_TRUE(OptimizeToFile(*doc, c.presets, Out(), document::PersonalCommentFrom(base::Settings()),
                               optimize::OptimizerOptions::Smallest()));
    GifPtr smallest = ReadBack(Out());
    ASSERT_TRUE(smallest);
    EXPECT_EQ(smallest->SColorMap->ColorCount, c.smallestTable);
    const auto before = ShownDocument(*doc), after = ShownFile(Out());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].pixels, after[i].pixels) << "image " << i;
  }
}

// Frames that keep a local table of 256 colours (every global colour is in use, and they
// show two more) but change only a small block: once cropped, each is written with a table
// of no more than the colours the block uses, or with the global table when that holds
// them, and looks the same.
TEST_F(OptimizerTest, CroppedFramesTakeTablesOfOnlyTheColorsTheyUse) {
  auto doc = MakeDoc(32, 32, 256);
  std::vector<PALETTEENTRY> local = DistinctColors(256);
  local[254] = PALETTEENTRY{1, 2, 3, 0};  // two colours the global table does not hold
  local[255] = PALETTEENTRY{4, 5, 6, 0};
  auto block = [](std::vector<uint8_t> px, int at, uint8_t a, uint8_t b) {
    for (int y = at; y < at + 4; ++y)
      for (int x = at; x < at + 4; ++x) px[size_t(y * 32 + x)] = (x + y) % 2 ? a : b;
    return px;
  };
  std::vector<uint8_t> first(32 * 32);
  for (size_t i = 0; i < first.size(); ++i) first[i] = uint8_t(i % 254);
  first = block(first, 8, 254, 255);  // global colours 254 and 255 only here
  const std::vector<uint8_t> second = block(first, 8, 254, 255), third = block(second, 20, 5, 6);
  AddFrame(*doc, 32, 32, first);
  AddFrame(*doc, 32, 32, second);  // the block in the two new colours
  AddFrame(*doc, 32, 32, third);   // and another block in global colours
  for (int n = 1; n <= 2; ++n) ASSERT_TRUE(doc->GetFrame(n)->SetLocalPalette(256, local.data()));
  ASSERT_TRUE(OptimizeToFile(*doc, optimize::OptimizationPresets{0, 64, 0, 1, 1, 0}, Out(),
                             document::PersonalCommentFrom(base::Settings()), optimize::OptimizerOptions::Smallest()));
  GifPtr gif = ReadBack(Out());
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->ImageCount, 3);
  EXPECT_EQ(gif->SColorMap->ColorCount, 256);
  for (int n = 1; n <= 2; ++n) {
    const ColorMapObject* table = gif->SavedImages[n].ImageDesc.ColorMap;
    EXPECT_LE(gif->SavedImages[n].ImageDesc.Width, 4) << "frame " << n;
    if (table) {
      EXPECT_LE(table->ColorCount, 4) << "frame " << n;
    }
  }
  const auto before = ShownDocument(*doc), after = ShownFile(Out());
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].pixels, after[i].pixels) << "image " << i;
}

// A frame with no delay, no transparency and no wait, left in place, shows the same without
// its graphic control block: quillet-cli's rules leave the block out, the editor's keep it.
TEST_F(OptimizerTest, PlainFramesNeedNoControlBlockUnderTheSmallestRules) {
  auto doc = MakeDoc(8, 8, 4);
  AddFrame(*doc, 8, 8, Ramp(64, 4), -1, 1, 0);     // plain
  AddFrame(*doc, 8, 8, Ramp(64, 4, 1), -1, 1, 7);  // a delay
  AddFrame(*doc, 8, 8, Ramp(64, 4, 2), 3, 1, 0);   // transparency
  for (const bool smallest : {false, true}) {
    SCOPED_TRACE(smallest);
    ASSERT_TRUE(OptimizeToFile(*doc, kPlain, Out(), document::PersonalCommentFrom(base::Settings()),
                               smallest ? optimize::OptimizerOptions::Smallest() : optimize::OptimizerOptions{}));
    GifPtr gif = ReadBack(Out());
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 3);
    const bool expected[] = {!smallest, true, true};
    for (int n = 0; n < 3; ++n) {
      GraphicsControlBlock gcb;
      EXPECT_EQ(DGifSavedExtensionToGCB(gif.get(), n, &gcb) == GIF_OK, expected[n]) << "frame " << n;
    }
    const auto before = ShownDocument(*doc), after = ShownFile(Out());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].pixels, after[i].pixels) << "image " << i;
      EXPECT_EQ(before[i].delay, after[i].delay) << "image " << i;
    }
  }
}

// A first frame that uses all 128 colours and later frames that change one block in four of the
// last ones: ordered by use, the global table puts those four first, so that the small frames'
// indices are all below 4 (a code size of 2 where 7 was needed).
TEST_F(OptimizerTest, TheGlobalTableIsOrderedSoSmallFramesUseItsFirstEntries) {
  auto doc = MakeDoc(32, 32, 128);
  AddFrame(*doc, 32, 32, Ramp(32 * 32, 128));
  for (int k = 0; k < 4; ++k) {
    std::vector<uint8_t> px = Ramp(32 * 32, 128);
    for (int y = 4; y < 12; ++y)
      for (int x = 4; x < 12; ++x) px[size_t(y * 32 + x)] = uint8_t(124 + (x + y + k) % 4);
    AddFrame(*doc, 32, 32, px);
  }
  ASSERT_TRUE(OptimizeToFile(*doc, optimize::OptimizationPresets{0, 64, 0, 1, 1, 0}, Out(),
                             document::PersonalCommentFrom(base::Settings()), optimize::OptimizerOptions::Smallest()));
  GifPtr gif = ReadBack(Out());
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->ImageCount, 5);
  for (int n = 1; n < 5; ++n) {
    const SavedImage& image = gif->SavedImages[n];
    EXPECT_EQ(image.ImageDesc.ColorMap, nullptr) << "frame " << n;
    const int pixels = image.ImageDesc.Width * image.ImageDesc.Height;
    EXPECT_LT(pixels, 32 * 32) << "frame " << n;
    EXPECT_LT(*std::max_element(image.RasterBits, image.RasterBits + pixels), 4) << "frame " << n;
  }
  const auto before = ShownDocument(*doc), after = ShownFile(Out());
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].pixels, after[i].pixels) << "image " << i;
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer reserves far more address space than any limit
namespace {

// One dithered global-palette run of a document with a frame of 64 M pixels, in a child
// process whose address space may grow by `roomMb` past what the document already takes.
// Exit 0: done; 2: it said it ran out of memory; 1: another failure.
int OptimizeLargeFrameWithin(size_t roomMb) {
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr int kSide = 8000;
    auto doc = MakeDoc(kSide, kSide, 4);
    AddFrame(*doc, kSide, kSide, Ramp(kSide * kSide, 4));
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t bytes = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(roomMb) << 20);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
    QByteArray out;
    const optimize::OptimizationPresets dithered{1, 64, 1, 1, 1, 0};
    const bool ok = optimize::OptimizeToMemory(*doc, dithered, document::PersonalCommentFrom(base::Settings()), out);
    ::_exit(ok ? 0 : common::c32GetDLLErrInfo().id == common::kStrOutOfMemory ? 2 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The global palette's mapping holds a few bytes per pixel of a large frame beside the
// document (the library only builds the palette from a histogram), so a frame of 64 M pixels
// fits in 450 MB more; with far less, wherever the memory runs out, the run says so.
TEST_F(OptimizerTest, AGlobalPaletteOfALargeFrameNeedsAboutTheFramesOwnMemory) {
  const struct {
    size_t roomMb;
    int exit;
  } cases[] = {{450, 0}, {90, 2}, {66, 2}};
  for (const auto& c : cases) EXPECT_EQ(OptimizeLargeFrameWithin(c.roomMb), c.exit) << c.roomMb << " MB";
}
#endif
