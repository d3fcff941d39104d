#include "libs/settings/registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace {
using namespace platform;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRegistryFile(Path()); }
  void TearDown() override { SetRegistryFile(QString()); }
  QString Path() const { return m_dir.filePath("store.json"); }
  QTemporaryDir m_dir;
};

TEST_F(RegistryTest, ValuesPersistAndNamesMatchWithoutCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Prog\\Preferences", 0, KEY_ALL_ACCESS, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const uint8_t blob[4] = {1, 2, 3, 4};
  ASSERT_EQ(RegSetValueEx(key, "Data", REG_BINARY, blob, 4), ERROR_SUCCESS);
  RegCloseKey(key);

  SetRegistryFile(Path());  // a new run reads the file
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
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(small[0], 9);  // nothing copied
  size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Text", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(RegQueryValueEx(key, "Missing", &type, small, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\Nope", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

QStringList g_told;
void Record(const QString& message) { g_told << message; }

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// One run of a program: read the store, set a value, close (save).
LONG RunOnce(const QString& path) {
  SetRegistryFile(path);
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return -1;
  const uint8_t v = 7;
  RegSetValueEx(key, "V", REG_BINARY, &v, 1);
  return RegCloseKey(key);
}

TEST_F(RegistryTest, UnreadableStoresAreKeptAsNumberedCopiesAndToldOnce) {
  SetStoreProblemHandler(Record);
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
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) QFile::remove(m_dir.filePath(name));
    g_told.clear();
    // Two runs meet a broken store: each copy keeps its own number, none is overwritten.
    WriteBytes(Path(), c.content);
    EXPECT_EQ(RunOnce(Path()), ERROR_SUCCESS);
    const QByteArray second = c.unreadable ? c.content + "2" : c.content;
    WriteBytes(Path(), second);
    EXPECT_EQ(RunOnce(Path()), ERROR_SUCCESS);
    EXPECT_EQ(FileBytes(Path() + ".1.bad"), c.unreadable ? c.content : QByteArray());
    EXPECT_EQ(FileBytes(Path() + ".2.bad"), c.unreadable ? second : QByteArray());
    ASSERT_EQ(g_told.size(), c.unreadable ? 2 : 0);  // once per run
    if (c.unreadable) { EXPECT_TRUE(g_told[0].contains(Path()) && g_told[0].contains(Path() + ".1.bad")); }
    // What the runs wrote is a complete store again.
    SetRegistryFile(Path());
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  SetStoreProblemHandler(nullptr);
}

TEST_F(RegistryTest, MembersAndValuesOfOtherProgramsSurviveASave) {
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
  SetStoreProblemHandler(Record);
  g_told.clear();
  QDir().mkpath(Path());
  EXPECT_NE(RunOnce(Path()), ERROR_SUCCESS);
  EXPECT_NE(RunOnce(Path()) , ERROR_SUCCESS);
  EXPECT_TRUE(QFileInfo(Path()).isDir());
  ASSERT_EQ(g_told.size(), 4);  // read and write, once each per run
  EXPECT_TRUE(g_told[0].contains("could not be read") && g_told[0].contains(Path()));
  EXPECT_TRUE(g_told[1].contains("could not be saved") && g_told[1].contains(Path()));
  SetStoreProblemHandler(nullptr);
}

}  // namespace
