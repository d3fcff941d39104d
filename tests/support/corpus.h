#pragma once
// The real GIF files tests read from the folder QUILLET_CORPUS names (subfolders real/ and
// malformed/). ctest runs each corpus suite as several entries at once; each entry sets
// QUILLET_CORPUS_SHARD=i/n and sees its share of the files, so the entries together read
// every file once.
#include <QString>
#include <QStringList>

namespace testsupport {

// The *.gif paths of QUILLET_CORPUS/`subfolder` by name, this entry's share of them; empty
// when QUILLET_CORPUS is unset. Files are dealt to the entries largest first, so the
// entries take about the same time.
QStringList CorpusFiles(const QString& subfolder);

// How many entries share the corpus (1 when it is not split): a test that counts what it
// saw over the whole corpus expects this share of it.
int CorpusShardCount();

}  // namespace testsupport
