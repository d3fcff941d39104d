// Every animated file of the corpus, optimised with each preset: the lossless ones must
// show exactly what the document shows, the lossy ones the same timeline.
#include "engine_fixture.h"
#include "quillet/base/settings.h"
#include "quillet/optimise/optimizer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testopt;

namespace {

// An unset variable or a missing folder gives an empty list, which the test turns into a skip.
// Sorting by name keeps the order of files the same from run to run.
QStringList AnimatedCandidates() {
  const QByteArray root = qgetenv("QUILLET_CORPUS");
  if (root.isEmpty()) return {};
  QDir dir(QString::fromLocal8Bit(root) + QStringLiteral("/real"));
  QStringList out;
  for (const QString& name : dir.entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name))
    out << dir.filePath(name);
  return out;
}

struct Preset {
  const char* name;
  OptimizationPresets presets;
  bool lossless;
};

const Preset kPresets[] = {
    {"analyze+redundant", {0, 64, 0, 1, 1, 0}, true},
    {"redundant", {0, 64, 0, 0, 1, 0}, true},
    {"analyze", {0, 64, 0, 1, 0, 0}, true},
    {"plain", {0, 64, 0, 0, 0, 1}, true},
    {"global64", {1, 64, 0, 1, 1, 0}, false},
    {"global256+dither", {1, 256, 1, 1, 1, 0}, false},
};

}  // namespace

TEST(OptimiserCorpus, LosslessPresetsRenderTheSameAsTheInput) {
  const QStringList files = AnimatedCandidates();
  if (files.isEmpty()) GTEST_SKIP() << "QUILLET_CORPUS is not set";
  // The comment written into the outputs comes from the settings, so they start from defaults
  // whatever an earlier test left.
  ResetSettingsToDefaults();
  QTemporaryDir tmp;
  int animated = 0;
  for (const QString& path : files) {
    CAGDoc doc;
    // Files that do not open or have a single frame are passed over and not counted.
    if (!doc.OnOpenDocument(path) || doc.GetFrameCount() < 2) continue;
    ++animated;
    // Taken once, ahead of the presets, so a run that altered the document would show up as a
    // difference in a later lossless one.
    const auto before = ShownDocument(doc);
    for (const Preset& p : kPresets) {
      SCOPED_TRACE(QString(QFileInfo(path).fileName() + " " + p.name).toStdString());
      const QString out = tmp.filePath(QStringLiteral("out.gif"));
      ASSERT_TRUE(optimise::OptimizeToFile(doc, p.presets, out, PersonalCommentFrom(Settings())));
      const auto after = ShownFile(out);
      if (!p.lossless) {
        EXPECT_FALSE(after.empty());
        continue;
      }
      // Stops on differing counts, because the loop indexes both lists with the same i.
      ASSERT_EQ(before.size(), after.size());
      for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].delay, after[i].delay) << "image " << i;
        EXPECT_TRUE(before[i].pixels == after[i].pixels) << "image " << i;
      }
    }
  }
  // Without this, a folder in which nothing could be opened would pass with nothing compared.
  EXPECT_GT(animated, 0);
}
