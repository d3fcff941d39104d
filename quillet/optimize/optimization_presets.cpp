/*
 * Keeps the presets in the settings store as the struct's raw bytes, so its field order and size
 * are the stored format.
 */
#include "quillet/optimize/optimization_presets.h"

#include "libs/settings/settings_store.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <algorithm>
#include <cstring>

namespace optimize {

using namespace quillet;

namespace {

QString PresetsKey() { return QuilletString(IDS_REGISTRY_KEY) + QStringLiteral("Optimization"); }
const QString kValue = QStringLiteral("Data");

}  // namespace

void LoadOptimizationPresets(OptimizationPresets& presets) {
  // Defaults go in first, so a missing value or one of another size leaves them standing.
  presets = OptimizationPresets{};
  const std::optional<QByteArray> stored = settings::ReadBinarySetting(PresetsKey(), kValue);
  if (stored && stored->size() == qsizetype(sizeof presets)) std::memcpy(&presets, stored->constData(), sizeof presets);
  // Stored bytes can hold any number: 1000 becomes 256, and 0 becomes 2.
  presets.colors = std::clamp<int32_t>(presets.colors, 2, 256);
}

void SaveOptimizationPresets(const OptimizationPresets& presets) {
  settings::WriteBinarySetting(PresetsKey(), kValue,
                               QByteArray(reinterpret_cast<const char*>(&presets), qsizetype(sizeof presets)));
}

}  // namespace optimize
