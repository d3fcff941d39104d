#include "libs/settings/settings_store.h"

#include "libs/settings/registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {
using namespace platform;

// What a binary read gives for each thing the registry-shaped calls may have left there.
TEST(SettingsStore, BinaryReadGivesTheWholeValueOrNothing) {
  QTemporaryDir dir;
  settings::SetRegistryFile(dir.filePath("store.json"));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Maker\\Prog", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const char text[] = "text";
  RegSetValueEx(key, "Text", REG_SZ, reinterpret_cast<const uint8_t*>(text), sizeof text);
  const QByteArray big(300, '\x5a');
  RegSetValueEx(key, "Big", REG_BINARY, reinterpret_cast<const uint8_t*>(big.constData()), DWORD(big.size()));
  RegSetValueEx(key, "Empty", REG_BINARY, nullptr, 0);
  RegCloseKey(key);

  const struct {
    const char* key;
    const char* name;
    std::optional<QByteArray> expected;
  } cases[] = {{"Maker\\Prog", "Big", big},
               {"maker\\PROG\\", "big", big},  // names match without case
               {"Maker\\Prog", "Empty", QByteArray()},
               {"Maker\\Prog", "Text", std::nullopt},  // another type
               {"Maker\\Prog", "Missing", std::nullopt},
               {"Maker\\Nope", "Big", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.name);
    EXPECT_EQ(settings::ReadBinarySetting(c.key, c.name), c.expected);
  }
  settings::SetRegistryFile(QString());
}

TEST(SettingsStore, BinaryWriteCreatesTheKeyAndIsInTheFileWhenItReturns) {
  QTemporaryDir dir;
  settings::SetRegistryFile(dir.filePath("store.json"));
  EXPECT_TRUE(settings::WriteBinarySetting("Maker\\New", "Data", QByteArray("\x01\x00\x02", 3)));
  settings::SetRegistryFile(dir.filePath("store.json"));  // a new run reads the file
  EXPECT_EQ(settings::ReadBinarySetting("Maker\\New", "Data"), QByteArray("\x01\x00\x02", 3));

  // A store whose folder cannot be made (a file stands in its way) is not written.
  QFile blocker(dir.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  settings::SetRegistryFile(dir.filePath("blocker/store.json"));
  EXPECT_FALSE(settings::WriteBinarySetting("Maker\\New", "Data", QByteArray("x")));
  settings::SetRegistryFile(QString());
}

}  // namespace
