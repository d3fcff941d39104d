/*
 * Checks how settings are loaded from a registry-like store, repaired where a value is bad, and
 * written back. Each test plants raw values with PutValue in a store file of its own temporary
 * folder, calls LoadSettings and looks at the shared Settings() object; some then call
 * SaveSettings and read the bytes back with GetValue. Planting has to come before loading, because
 * Settings() shows what the last load left there. The numeric settings are one value of eight
 * 32-bit words, low byte first.
 */
#include "quillet/base/settings.h"

#include "libs/settings/registry.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quillet;

namespace {
using namespace platform;
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// The trailing backslash matters, since key names are appended directly.
const QString kBase = "Software\\Vantro Systems\\Vantro Frondel\\5.0\\Quillet\\";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { settings::SetRegistryFile(m_dir.filePath("registry.json")); }
  // Runs before m_dir is destroyed, so the store has let go of the file by the time its folder is
  // removed.
  void TearDown() override { settings::SetRegistryFile(QString()); }

  static void PutValue(const QString& key, const QString& name, DWORD type, const QByteArray& bytes) {
    HKEY k = nullptr;
    // A failed ASSERT returns from this helper but not from the calling test, which carries on
    // without the value.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kBase + key, 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    RegSetValueEx(k, name, type, reinterpret_cast<const uint8_t*>(bytes.constData()), DWORD(bytes.size()));
    RegCloseKey(k);
  }
  // Lays the words out byte by byte, whatever the byte order of the machine: 0x0186239A becomes 9A
  // 23 86 01. The result is 32 bytes long.
  static QByteArray Data(std::array<uint32_t, 8> words) {
    QByteArray b;
    for (uint32_t w : words)
      for (int i = 0; i < 4; ++i) b.append(char(w >> (8 * i)));
    return b;
  }
  // Adds the terminating NUL that a stored string normally carries, so even an empty string takes
  // one byte.
  static QByteArray Sz(const QString& s) { return s.toUtf8() + QByteArray(1, '\0'); }
  // Returns an empty array when the key or value cannot be read. A stored empty string differs
  // from that, as it comes back as one NUL byte.
  static QByteArray GetValue(const QString& key, const QString& name) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kBase + key, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return {};
    uint8_t buf[1024];
    DWORD type = 0, size = sizeof buf;
    LONG r = RegQueryValueEx(k, name, &type, buf, &size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? QByteArray(reinterpret_cast<char*>(buf), qsizetype(size)) : QByteArray();
  }
  // Re-reads the store from its file, as the next run would.
  void Reload() { settings::SetRegistryFile(m_dir.filePath("registry.json")); }

  QTemporaryDir m_dir;
};

TEST_F(SettingsTest, NoStoreGivesTheDefaults) {
  base::LoadSettings();
  const base::QuilletSettings& s = base::Settings();
  EXPECT_EQ(s.PaletteMode(), 1);
  EXPECT_EQ(s.ColorChoice(), 5);
  EXPECT_EQ(s.Similarity(), 0);
  EXPECT_TRUE(s.ConfirmPaletteOperations());
  EXPECT_TRUE(s.ShowCompatibilityReport());
  EXPECT_TRUE(s.WritePersonalComment());
  EXPECT_TRUE(s.WriteNameExtension());
  EXPECT_EQ(s.personalComment, QuilletString(IDS_DEFAULT_PERSONAL_COMMENT));
  EXPECT_TRUE(s.saveComments);
  EXPECT_TRUE(s.helpFilePath.endsWith("/Quillet.hlp"));
}

TEST_F(SettingsTest, DataOfTheWrongSizeOrTypeIsIgnored) {
  // Colour choice 2 and similarity 77 differ from the defaults 5 and 0, so a value taken by
  // mistake shows up.
  const std::array<uint32_t, 8> words = {10, 2, 32, 128, 200, 15, 77, 0x0186239A};
  const QByteArray good = Data(words);
  const struct {
    const char* name;
    DWORD type;
    QByteArray bytes;
  } cases[] = {{"31 bytes", REG_BINARY, good.left(31)},
               {"33 bytes", REG_BINARY, good + QByteArray(1, '\0')},
               {"empty", REG_BINARY, QByteArray()},
               {"string", REG_SZ, good}};
  for (const auto& c : cases) {
    // A fresh store file for each case keeps the previous case's value out of this one.
    settings::SetRegistryFile(m_dir.filePath(QString("r-%1.json").arg(c.name)));
    PutValue("Preferences", "Data", c.type, c.bytes);
    base::LoadSettings();
    EXPECT_EQ(base::Settings().ColorChoice(), 5) << c.name;
    EXPECT_EQ(base::Settings().Similarity(), 0) << c.name;
  }
  settings::SetRegistryFile(m_dir.filePath("good.json"));
  // The same words with the right type and size are accepted, which shows that the cases above
  // failed for their type or size and not for their contents.
  PutValue("Preferences", "Data", REG_BINARY, good);
  base::LoadSettings();
  EXPECT_EQ(base::Settings().ColorChoice(), 2);
  EXPECT_EQ(base::Settings().Similarity(), 77);
}

TEST_F(SettingsTest, OutOfRangeFieldsAndBitsAreReplaced) {
  // Each case spoils one word; word is its index and expected the whole word after loading, so
  // neighbouring bits that should survive are checked too.
  const struct {
    const char* name;
    std::array<uint32_t, 8> stored;
    size_t word;
    uint32_t expected;
  } cases[] = {
      {"colour choice 9", {10, 9, 32, 128, 200, 15, 0, 0x0186239A}, 1, 5},
      {"colour choice 0", {10, 0, 32, 128, 200, 15, 0, 0x0186239A}, 1, 5},
      {"reserved -1", {0xFFFFFFFF, 5, 32, 128, 200, 15, 0, 0x0186239A}, 0, 10},
      {"similarity 300", {10, 5, 32, 128, 200, 15, 300, 0x0186239A}, 6, 0},
      {"reserved 3 too small", {10, 5, 32, 15, 200, 15, 0, 0x0186239A}, 3, 128},
      // palette mode 0 -> 1, bits 9-10 0 -> 1, bits 11-14 9 -> 4
      {"bits",
       {10, 5, 32, 128, 200, 15, 0, (0x0186239Au & ~(3u << 4) & ~(3u << 9) & ~(0xFu << 11)) | (9u << 11)},
       7,
       0x0186239A},
  };
  for (const auto& c : cases) {
    settings::SetRegistryFile(m_dir.filePath(QString("r-%1.json").arg(c.name)));
    PutValue("Preferences", "Data", REG_BINARY, Data(c.stored));
    base::LoadSettings();
    EXPECT_EQ(base::Settings().data[c.word], c.expected) << c.name;
  }
}

TEST_F(SettingsTest, PaletteModeThreeWithMissingFileFallsBackAndIsWrittenBack) {
  // Bits 4 and 5 of the last word hold the palette mode. They are cleared first and then set to 3,
  // the mode that needs the file named by GPFILE.
  std::array<uint32_t, 8> words = {10, 5, 32, 128, 200, 15, 0, (0x0186239Au & ~(3u << 4)) | (3u << 4)};
  PutValue("Preferences", "Data", REG_BINARY, Data(words));
  PutValue("PathInfo", "GPFILE", REG_SZ, Sz("/nonexistent/deleted.pal"));
  base::LoadSettings();
  EXPECT_EQ(base::Settings().PaletteMode(), 1);
  base::SaveSettings();
  // Without reading the file again, the check could pass on values held in memory that were never
  // stored.
  Reload();
  QByteArray data = GetValue("Preferences", "Data");
  ASSERT_EQ(data.size(), 32);
  // Word 7 starts at byte 28, and its lowest byte holds the mode bits: 0x9A shifted right by 4 is
  // 9, and 9 & 3 is 1.
  EXPECT_EQ((uint8_t(data[28]) >> 4) & 3, 1);
}

TEST_F(SettingsTest, LongStringsDoNotFitTheirBuffers) {
  // Paths have the file system's room (4096 bytes with the NUL), far past the classic 260.
  PutValue("PathInfo", "OpenDir", REG_SZ, Sz(QString(4095, 'a')));
  // 4096 characters and the NUL make 4097 bytes, one too many, so the value is dropped whole
  // instead of being cut.
  PutValue("PathInfo", "SaveDir", REG_SZ, Sz(QString(4096, 'b')));
  PutValue("PathInfo", "PersonalCmt", REG_SZ, Sz(QString(512, 'c')));
  // A missing terminator is tolerated when the text fits.
  PutValue("PathInfo", "GPFILE", REG_SZ, QByteArray("no-terminator"));
  // The explicit length keeps the bytes after the embedded NUL, where the loader has to stop.
  PutValue("PathInfo", "InsertDir", REG_SZ, QByteArray("cut\0here", 8));
  base::LoadSettings();
  EXPECT_EQ(base::Settings().openDir.size(), 4095);
  EXPECT_TRUE(base::Settings().saveDir.isEmpty());
  EXPECT_EQ(base::Settings().personalComment, QuilletString(IDS_DEFAULT_PERSONAL_COMMENT));
  EXPECT_EQ(base::Settings().gpFile, "no-terminator");
  EXPECT_EQ(base::Settings().insertDir, "cut");

  // The limit for the comment is 512 bytes with the NUL, so 511 characters just fit, while the 512
  // above fell back to the default text.
  PutValue("PathInfo", "PersonalCmt", REG_SZ, Sz(QString(511, 'c')));
  base::LoadSettings();
  EXPECT_EQ(base::Settings().personalComment, QString(511, 'c'));
}

TEST_F(SettingsTest, ReservedFieldsAndBitsSurviveARun) {
  // Bits 22 and 25 to 31 are clear in the usual last word. Setting them shows that a load and save
  // carries unknown bits through unchanged.
  std::array<uint32_t, 8> words = {65535, 3, 64, 256, 1, 40, 12, 0x0186239Au | 0xFE000000u | (1u << 22)};
  PutValue("Preferences", "Data", REG_BINARY, Data(words));
  PutValue("PathInfo", "ApsDir3", REG_SZ, Sz("/aps/three"));
  PutValue("PathInfo", "InsertVDir", REG_SZ, Sz("/insert/v"));
  base::LoadSettings();
  base::SaveSettings();
  Reload();
  EXPECT_EQ(GetValue("Preferences", "Data"), Data(words));
  EXPECT_EQ(GetValue("PathInfo", "ApsDir3"), Sz("/aps/three"));
  EXPECT_EQ(GetValue("PathInfo", "InsertVDir"), Sz("/insert/v"));
  // Always written, also when empty; optional ones only when set.
  EXPECT_EQ(GetValue("PathInfo", "ApsDir1"), Sz(""));
  // Present but empty: a single NUL byte. OpenDir below has no value at all.
  EXPECT_EQ(GetValue("PathInfo", "SaveVDir"), Sz(""));
  EXPECT_TRUE(GetValue("PathInfo", "OpenDir").isEmpty());
}

}  // namespace
