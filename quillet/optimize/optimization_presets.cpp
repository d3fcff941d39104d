#include "quillet/optimize/optimization_presets.h"

#include "libs/settings/registry.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <algorithm>
#include <cstring>

using namespace quillet;

namespace {

QString PresetsKey() { return QuilletString(IDS_REGISTRY_KEY) + QStringLiteral("Optimization"); }
const QString kValue = QStringLiteral("Data");

}  // namespace

void LoadOptimizationPresets(OptimizationPresets& presets) {
  using namespace platform;
  presets = OptimizationPresets{};
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, PresetsKey(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    uint8_t data[sizeof(OptimizationPresets)] = {};
    DWORD type = 0, size = sizeof data;
    if (RegQueryValueEx(key, kValue, &type, data, &size) == ERROR_SUCCESS && type == REG_BINARY &&
        size == sizeof data)
      std::memcpy(&presets, data, sizeof data);
    RegCloseKey(key);
  }
  presets.colors = std::clamp<int32_t>(presets.colors, 2, 256);
}

void SaveOptimizationPresets(const OptimizationPresets& presets) {
  using namespace platform;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, PresetsKey(), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return;
  RegSetValueEx(key, kValue, REG_BINARY, reinterpret_cast<const uint8_t*>(&presets), sizeof presets);
  RegCloseKey(key);
}
