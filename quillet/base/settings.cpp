#include "quillet/base/settings.h"

#include "libs/platform/paths.h"

#include "libs/common/path_helpers.h"
#include "libs/platform/system.h"
#include "libs/settings/registry.h"
#include "quillet/base/helpers.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <cstring>

namespace base {

using namespace quillet;

// The "Data" block, eight little-endian 32-bit words:
//   0 reserved (0..65535, default 10)        4 reserved (1..200, default 200)
//   1 colour choice of a new document's      5 reserved (1..40, default 15)
//     palette (1..8, default 5)              6 similarity of the fill tools (0..255, 0)
//   2 reserved (4..64, default 32)           7 option bits (default 0x0186239A)
//   3 reserved (16..256, default 128)
// Option bits: 3 personal comment on save; 4-5 palette mode of a new document (1 = 16
// colours, 2 = generated, 3 = palette file); 6 smoothing of generated palettes; 8 name
// extension on save; 18 compatibility report; 19 optimise after save; 20 which optimiser
// entry; 24 confirm palette operations. The others are carried unchanged, with the few
// validations below.

namespace {

using namespace platform;

constexpr std::array<uint32_t, 8> kDefaults = {10, 5, 32, 128, 200, 15, 0, 0x0186239Au};

struct Range {
  uint32_t low, high;
};
constexpr Range kRanges[7] = {{0, 65535}, {1, 8}, {4, 64}, {16, 256}, {1, 200}, {1, 40}, {0, 255}};

// Path values are read with room for the longest path the file system takes (an "OpenDir"
// deep in a tree must survive a run); the comment keeps its classic 512 bytes.
constexpr DWORD kPathBuffer = platform::kPathMaxBytes;
constexpr DWORD kCommentBuffer = 512;

QuilletSettings g_settings;

QString KeyPath(int subKeyString) { return QuilletString(IDS_REGISTRY_KEY) + QuilletString(subKeyString); }

// A string value as a fixed read buffer sees it: absent, of the wrong type, empty, or too
// long for the buffer all read as empty; the text ends at the first NUL inside the buffer.
QString ReadString(HKEY key, const char* name, DWORD bufferSize) {
  std::vector<uint8_t> buffer(bufferSize, 0);
  DWORD type = 0, size = bufferSize;
  if (RegQueryValueEx(key, QString::fromLatin1(name), &type, buffer.data(), &size) != ERROR_SUCCESS) return {};
  if (type != REG_SZ || size == 0) return {};
  size_t length = 0;
  while (length < size && buffer[length] != 0) ++length;
  if (length == bufferSize) --length;  // no terminator inside the buffer: the last byte gives way
  return QString::fromUtf8(reinterpret_cast<const char*>(buffer.data()), qsizetype(length));
}

void WriteString(HKEY key, const char* name, const QString& value) {
  QByteArray bytes = value.toUtf8();
  bytes.append('\0');
  RegSetValueEx(key, QString::fromLatin1(name), REG_SZ, reinterpret_cast<const uint8_t*>(bytes.constData()),
                DWORD(bytes.size()));
}

void ReadPathInfo(QuilletSettings& s) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, KeyPath(IDS_REGISTRY_PATH_INFO), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return;
  s.gpFile = ReadString(key, "GPFILE", kPathBuffer);
  s.insertDir = ReadString(key, "InsertDir", kPathBuffer);
  s.insertVDir = ReadString(key, "InsertVDir", kPathBuffer);
  s.openDir = ReadString(key, "OpenDir", kPathBuffer);
  s.openVDir = ReadString(key, "OpenVDir", kPathBuffer);
  s.saveDir = ReadString(key, "SaveDir", kPathBuffer);
  s.saveVDir = ReadString(key, "SaveVDir", kPathBuffer);
  s.personalCmt = ReadString(key, "PersonalCmt", kCommentBuffer);
  for (int i = 0; i < 4; ++i)
    s.apsDir[size_t(i)] = ReadString(key, QStringLiteral("ApsDir%1").arg(i + 1).toLatin1().constData(), kPathBuffer);
  RegCloseKey(key);
}

void ReadData(QuilletSettings& s) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, KeyPath(IDS_REGISTRY_PREFERENCES), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return;
  uint8_t block[32];
  DWORD type = 0, size = sizeof block;
  if (RegQueryValueEx(key, QStringLiteral("Data"), &type, block, &size) == ERROR_SUCCESS && type == REG_BINARY &&
      size == sizeof block) {
    for (size_t i = 0; i < 8; ++i)
      s.data[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
                  uint32_t(block[i * 4 + 3]) << 24;
  }
  RegCloseKey(key);
}

uint32_t Field(uint32_t bits, int shift, uint32_t mask) { return (bits >> shift) & mask; }
uint32_t WithField(uint32_t bits, int shift, uint32_t mask, uint32_t value) {
  return (bits & ~(mask << shift)) | ((value & mask) << shift);
}

void Validate(QuilletSettings& s) {
  // Unsigned comparisons: a stored -1 is 0xFFFFFFFF and out of every range.
  for (size_t i = 0; i < 7; ++i)
    if (s.data[i] < kRanges[i].low || s.data[i] > kRanges[i].high) s.data[i] = kDefaults[i];
  uint32_t bits = s.data[7];
  if (Field(bits, OPT_PALETTE_MODE, 3) == 0) bits = WithField(bits, OPT_PALETTE_MODE, 3, 1);
  if (Field(bits, OPT_RESERVED_9, 3) == 0) bits = WithField(bits, OPT_RESERVED_9, 3, 1);
  uint32_t b11 = Field(bits, OPT_RESERVED_11, 0xF);
  if (b11 < 1 || b11 > 4) bits = WithField(bits, OPT_RESERVED_11, 0xF, 4);
  s.data[7] = bits;
  if (s.PaletteMode() == 3 && (s.gpFile.isEmpty() || !FileExists(s.gpFile))) s.SetPaletteMode(1);
}

}  // namespace

QuilletSettings& Settings() { return g_settings; }

void ResetSettingsToDefaults() {
  g_settings = QuilletSettings{};
  g_settings.data = kDefaults;
}

void LoadSettings() {
  ResetSettingsToDefaults();
  QuilletSettings& s = g_settings;
  QString folder;
  common::zfdSplitPathname(ProgramFolder() + QStringLiteral("quillet"), nullptr, &folder);
  common::zfdAddSlash(folder);
  s.helpFilePath = folder + QStringLiteral("Quillet.hlp");
  ReadPathInfo(s);
  s.personalComment = s.personalCmt.isEmpty() ? QuilletString(IDS_DEFAULT_PERSONAL_COMMENT) : s.personalCmt;
  ReadData(s);
  Validate(s);
}

void SaveSettings() {
  const QuilletSettings& s = g_settings;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, KeyPath(IDS_REGISTRY_PREFERENCES), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     &key) == ERROR_SUCCESS) {
    uint8_t block[32];
    for (size_t i = 0; i < 8; ++i)
      for (size_t b = 0; b < 4; ++b) block[i * 4 + b] = uint8_t(s.data[i] >> (8 * b));
    RegSetValueEx(key, QStringLiteral("Data"), REG_BINARY, block, sizeof block);
    RegCloseKey(key);
  }
  if (RegCreateKeyEx(HKEY_CURRENT_USER, KeyPath(IDS_REGISTRY_PATH_INFO), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     &key) != ERROR_SUCCESS)
    return;
  const std::pair<const char*, const QString*> optional[] = {
      {"GPFILE", &s.gpFile},     {"InsertDir", &s.insertDir}, {"InsertVDir", &s.insertVDir},  {"OpenDir", &s.openDir},
      {"OpenVDir", &s.openVDir}, {"SaveDir", &s.saveDir},     {"PersonalCmt", &s.personalCmt}};
  for (const auto& [name, value] : optional)
    if (!value->isEmpty()) WriteString(key, name, *value);
  for (int i = 0; i < 4; ++i)
    WriteString(key, QStringLiteral("ApsDir%1").arg(i + 1).toLatin1().constData(), s.apsDir[size_t(i)]);
  WriteString(key, "SaveVDir", s.saveVDir);
  RegCloseKey(key);
}

}  // namespace base
