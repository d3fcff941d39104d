/*
 * Picks the GIF files one test process reads from a corpus folder. CorpusFiles and
 * CorpusShardCount both take the split from Shard, which reads the environment on every call, so
 * the two agree while that variable stays the same.
 */
#include "tests/support/corpus.h"

#include <QDir>

namespace testsupport {

namespace {

// "i/n" with 0 <= i < n; anything else (or unset) is the whole corpus, 0/1.
std::pair<int, int> Shard() {
  const QStringList parts = qEnvironmentVariable("QUILLET_CORPUS_SHARD").split(QLatin1Char('/'));
  bool okIndex = false, okCount = false;
  const int index = parts.size() == 2 ? parts[0].toInt(&okIndex) : 0;
  const int count = parts.size() == 2 ? parts[1].toInt(&okCount) : 1;
  if (!okIndex || !okCount || count < 1 || index < 0 || index >= count) return {0, 1};
  return {index, count};
}

}  // namespace

QStringList CorpusFiles(const QString& subfolder) {
  const QString root = qEnvironmentVariable("QUILLET_CORPUS");
  if (root.isEmpty()) return {};
  const QDir dir(QDir(root).filePath(subfolder));
  const auto [index, count] = Shard();
  const QStringList bySize = dir.entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Size);
  QStringList out;
  // Striding over the size order gives disjoint shares: seven files with shard 1/3 yield positions
  // 1 and 4.
  for (int i = index; i < bySize.size(); i += count) out << dir.filePath(bySize[i]);
  out.sort();
  return out;
}

int CorpusShardCount() { return Shard().second; }

}  // namespace testsupport
