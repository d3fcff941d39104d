/*
 * Checks the registry calls against a JSON store in a temporary folder: values must survive a
 * reload, names must match in any case, and a damaged store must not be lost. The fixture points
 * the registry at a path in its own folder before each test and away from it afterwards, so tests
 * share no data. Calling SetRegistryFile again on the same path makes the registry read the file
 * afresh. Writes go through create, set and close, and the result of saving is read from
 * RegCloseKey.
 */
#include "libs/platform/registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
using namespace platform;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRegistryFile(Path()); }
  // Runs before m_dir is destroyed, so the registry has left the path by the time the folder is
  // deleted.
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
  // Other letter case and a trailing backslash must still lead to the key created above.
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
  // sizeof counts the closing zero, so 13 bytes are stored for the twelve characters.
  RegSetValueEx(key, "Text", REG_SZ, reinterpret_cast<const uint8_t*>(text), sizeof text);
  uint8_t small[4] = {9, 9, 9, 9};
  DWORD type = 0, size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, "Text", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(small[0], 9);  // nothing copied
  size = 0;
  // A null buffer asks for the size alone: the call succeeds and size goes from 0 to 13.
  EXPECT_EQ(RegQueryValueEx(key, "Text", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(RegQueryValueEx(key, "Missing", &type, small, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\Nope", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, UnreadableStoreIsKeptAsideNotOverwritten) {
  // The garbage length is given as 10 because its third byte is zero, where a plain C string would
  // end.
  const struct {
    const char* name;
    QByteArray content;
    bool keptAside;
  } cases[] = {{"empty", QByteArray(), false},
               {"truncated", QByteArray("{\"HKEY_CURRENT_USER\": {\"A\": {\"V\": {\"type\": \"sz\""), true},
               {"garbage", QByteArray("\x89\xff\x00garbage", 10), true}};
  for (const auto& c : cases) {
    // The cases share one path, so a .bad file left by one would let the next pass without making
    // its own.
    QFile::remove(Path());
    QFile::remove(Path() + ".bad");
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    f.close();
    SetRegistryFile(Path());
    HKEY key = nullptr;
    // The truncated text does name A, yet nothing is salvaged from it.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND) << c.name;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const uint8_t v = 7;
    RegSetValueEx(key, "V", REG_BINARY, &v, 1);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(QFile::exists(Path() + ".bad"), c.keptAside) << c.name;
    if (c.keptAside) {
      QFile bad(Path() + ".bad");
      ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
      EXPECT_EQ(bad.readAll(), c.content) << c.name;
    }
  }
}

TEST_F(RegistryTest, StoreThatIsAFolderReadsAsEmptyAndSaveFailsQuietly) {
  // A folder at the store's path can be neither read nor written as a file.
  QDir().mkpath(Path());
  SetRegistryFile(Path());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const uint8_t v = 1;
  RegSetValueEx(key, "V", REG_BINARY, &v, 1);
  EXPECT_NE(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_TRUE(QFileInfo(Path()).isDir());
}

}  // namespace
