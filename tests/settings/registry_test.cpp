/*
 * Checks registry-style calls whose keys and values are kept in a JSON file, above all what
 * happens to that file when it is damaged, foreign or out of reach. Each test points the library
 * at a store in a temporary folder; naming the same path again stands for a new run, which reads
 * from disk. RunOnce goes through a whole run of open, set and close, and the close reports
 * whether the save worked. Problems reach a handler that collects them in a list, or in a file
 * when the run happens in a child process, whose memory the test cannot see.
 */
#include "libs/settings/registry.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {
using namespace platform;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { settings::SetRegistryFile(Path()); }
  // Runs before m_dir is destroyed, so the library has let go of the path by the time the folder
  // is deleted.
  void TearDown() override { settings::SetRegistryFile(QString()); }
  QString Path() const { return m_dir.filePath("store.json"); }
  QTemporaryDir m_dir;
};

TEST_F(RegistryTest, ValuesPersistAndNamesMatchWithoutCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Prog\\Preferences", 0, KEY_ALL_ACCESS, &key, &disposition),
      ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const uint8_t blob[4] = {1, 2, 3, 4};
  ASSERT_EQ(RegSetValueEx(key, "Data", REG_BINARY, blob, 4), ERROR_SUCCESS);
  RegCloseKey(key);

  settings::SetRegistryFile(Path());  // a new run reads the file
  // The changed case and the trailing backslash must both lead to the key created above.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\maker\\prog\\PREFERENCES\\", 0, KEY_READ, &key), ERROR_SUCCESS);
  uint8_t out[4] = {};
  DWORD type = 0, size = sizeof out;
  ASSERT_EQ(RegQueryValueEx(key, "DATA", &type, out, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(out[3], 4);
  RegCloseKey(key);
}

TEST_F(RegistryTest, SmallBufferGivesMoreDataAndTheSizeNeeded) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A\\B", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const char text[] = "twelve chars";
  RegSetValueEx(key, "Text", REG_SZ, reinterpret_cast<const uint8_t*>(text), sizeof text);
  uint8_t small[4] = {9, 9, 9, 9};
  DWORD type = 0, size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, "Text", &type, small, &size), ERROR_MORE_DATA);
  // Twelve characters and the closing zero make 13, reported although only 4 bytes were offered.
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(small[0], 9);  // nothing copied
  // With a null buffer the call only asks for the size, and succeeds even though 0 goes in.
  size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Text", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(RegQueryValueEx(key, "Missing", &type, small, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\Nope", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

QStringList g_told;
void Record(const QString& message) { g_told << message; }

// A file that cannot be opened reads as empty, so comparing with an empty array also covers a copy
// that must not exist.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates, so old content is replaced whole. A failed ASSERT_TRUE leaves
// only this function, not the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// One run of a program: read the store, set a value, close (save).
LONG RunOnce(const QString& path) {
  // The result is that of RegCloseKey, where a failed save shows; -1 means the key could not even
  // be created.
  settings::SetRegistryFile(path);
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return -1;
  const uint8_t v = 7;
  RegSetValueEx(key, "V", REG_BINARY, &v, 1);
  return RegCloseKey(key);
}

TEST_F(RegistryTest, UnreadableStoresAreKeptAsNumberedCopiesAndToldOnce) {
  settings::SetStoreProblemHandler(Record);
  // An empty file counts as an empty store and leaves no copy. The garbage needs its length of 10
  // spelled out because of the zero byte inside. The last case is well-formed JSON of 5,242,889
  // bytes, so only its size can get it refused.
  const struct {
    const char* name;
    QByteArray content;
    bool unreadable;
  } cases[] = {{"empty", QByteArray(), false},
               {"truncated", QByteArray("{\"HKEY_CURRENT_USER\": {\"A\": {\"V\": {\"type\": \"sz\""), true},
               {"garbage", QByteArray("\x89\xff\x00garbage", 10), true},
               {"over 4 MiB", QByteArray("{\"x\": \"") + QByteArray(5 << 20, 'a') + "\"}", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies left by the previous case would shift the numbering, so each case starts from an
    // empty folder.
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) QFile::remove(m_dir.filePath(name));
    g_told.clear();
    // Two runs meet a broken store: each copy keeps its own number, none is overwritten.
    WriteBytes(Path(), c.content);
    EXPECT_EQ(RunOnce(Path()), ERROR_SUCCESS);
    // The first run has saved a good store, so the path is broken again; the added "2" tells the
    // second copy from the first.
    const QByteArray second = c.unreadable ? c.content + "2" : c.content;
    WriteBytes(Path(), second);
    EXPECT_EQ(RunOnce(Path()), ERROR_SUCCESS);
    EXPECT_EQ(FileBytes(Path() + ".1.bad"), c.unreadable ? c.content : QByteArray());
    EXPECT_EQ(FileBytes(Path() + ".2.bad"), c.unreadable ? second : QByteArray());
    ASSERT_EQ(g_told.size(), c.unreadable ? 2 : 0);  // once per run
    if (c.unreadable) {
      EXPECT_TRUE(g_told[0].contains(Path()) && g_told[0].contains(Path() + ".1.bad"));
    }
    // What the runs wrote is a complete store again.
    settings::SetRegistryFile(Path());
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  settings::SetStoreProblemHandler(nullptr);
}

TEST_F(RegistryTest, MembersAndValuesOfOtherProgramsSurviveASave) {
  // RunOnce sets V in the same key A, so the save touches the very key that holds Future and Old.
  WriteBytes(Path(), R"({"Comment": "kept", "Other": {"n": [1, 2]},
      "HKEY_CURRENT_USER": {"A": {"Future": {"type": "qword", "data": 5}, "Old": {"type": "sz", "data": "eA=="}}}})");
  ASSERT_EQ(RunOnce(Path()), ERROR_SUCCESS);
  const QByteArray saved = FileBytes(Path());
  EXPECT_TRUE(saved.contains("\"Comment\": \"kept\"")) << saved.constData();
  EXPECT_TRUE(saved.contains("\"Other\"")) << saved.constData();
  EXPECT_TRUE(saved.contains("\"Future\"") && saved.contains("qword")) << saved.constData();
  EXPECT_TRUE(saved.contains("\"Old\"")) << saved.constData();
}

TEST_F(RegistryTest, StoreThatIsAFolderIsToldOnReadAndOnWrite) {
  settings::SetStoreProblemHandler(Record);
  g_told.clear();
  QDir().mkpath(Path());
  EXPECT_NE(RunOnce(Path()), ERROR_SUCCESS);
  EXPECT_NE(RunOnce(Path()), ERROR_SUCCESS);
  EXPECT_TRUE(QFileInfo(Path()).isDir());
  // Two runs with two messages each, the read before the write, so 0 and 1 belong to the first
  // run.
  ASSERT_EQ(g_told.size(), 4);  // read and write, once each per run
  EXPECT_TRUE(g_told[0].contains("could not be read") && g_told[0].contains(Path()));
  EXPECT_TRUE(g_told[1].contains("could not be saved") && g_told[1].contains(Path()));
  settings::SetStoreProblemHandler(nullptr);
}

// One run of a program in a child process, as a user whom the permission bits bind (root
// reads any file), with what it was told written to `toldFile`. False when the run had not
// ended after ten seconds (it is then ended).
bool RunOnceElsewhere(const QString& path, const QString& toldFile) {
  // The child leaves through _exit on each path, so it runs no destructors: the test's temporary
  // folder, which it shares, is not deleted under the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group is changed first, because a process that has given up root may no longer change
    // it. Exit code 3 makes the parent return false.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    // Static, so the handler can reach it without a capture.
    static QString told;
    told = toldFile;
    settings::SetStoreProblemHandler([](const QString& message) {
      QFile f(told);
      if (f.open(QIODevice::Append)) f.write(message.toUtf8() + '\n');
    });
    RunOnce(path);
    ::_exit(0);
  }
  // 1000 polls of 10 ms make the ten seconds. WNOHANG keeps the wait from blocking on a child that
  // hangs.
  for (int waited = 0; waited < 1000; ++waited) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return false;
}

// A store that is not a regular file, or that could not be read, is never written over: the
// run ends, says once why the defaults are used and once why nothing was saved, naming the
// file, and the file is as it was.
TEST_F(RegistryTest, AStoreThatCannotBeReadIsNeverOverwritten) {
  ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);  // the child's user writes here too
  const QByteArray user = R"({"HKEY_CURRENT_USER": {"A": {"Mine": {"type": "sz", "data": "eA=="}}}})";
  // Opening a fifo to read normally blocks until a writer appears, which is how a careless read
  // would hang the run. Mode 0200 lets the owner write but not read, so an overwrite would be
  // possible and must be held back.
  const struct {
    const char* name;
    std::function<void(const QString&)> make;
    const char* readReason;
  } cases[] = {
      {"fifo",
       [](const QString& p) {
         ::mkfifo(QFile::encodeName(p).constData(), 0600);
         ::chown(QFile::encodeName(p).constData(), 65534, 65534);
       },
       "not a regular file"},
      {"write-only file",
       [&](const QString& p) {
         // Written first, while the file still has ordinary permissions; owner and mode change
         // afterwards.
         WriteBytes(p, user);
         ::chown(QFile::encodeName(p).constData(), 65534, 65534);
         ::chmod(QFile::encodeName(p).constData(), 0200);
       },
       "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString store = m_dir.filePath(QStringLiteral("store-%1.json").arg(c.name).replace(' ', '-'));
    const QString told = m_dir.filePath("told.txt");
    // The child appends its messages, so those of the previous case must go first.
    QFile::remove(told);
    c.make(store);
    struct stat before {};
    ::lstat(QFile::encodeName(store).constData(), &before);
    EXPECT_TRUE(RunOnceElsewhere(store, told)) << "the run did not end";
    struct stat after {};
    ::lstat(QFile::encodeName(store).constData(), &after);
    // An unchanged inode shows that no new file was renamed over the store, which a look at the
    // content alone could miss.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // The fifo is left out, since opening it here would block the test itself.
    if (S_ISREG(before.st_mode)) {
      EXPECT_EQ(FileBytes(store), user);
    }
    const QStringList lines = QString::fromUtf8(FileBytes(told)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << FileBytes(told).constData();
    EXPECT_TRUE(lines[0].contains(store) && lines[0].contains(c.readReason)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(store) && lines[1].contains("could not be saved")) << lines[1].toStdString();
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.bad"}, QDir::Files).size(), 0);
  }
}

}  // namespace
