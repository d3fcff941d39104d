#pragma once
// A small animation written with the editor's own document: an 8 x 6 screen (by default) with a 4-colour
// global palette; frames 1 and 2 use it, frame 3 has an 8-colour local palette.
#include "libs/imaging/cpalette.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/support/shown.h"

#include <QString>

// Every editor test starts from the default settings in a store of its own, without the
// compatibility report (which would ask before every save).
inline void UseFreshEditorSettings(const QString& folder) {
  settings::SetRegistryFile(folder + "/registry.json");
  base::ResetSettingsToDefaults();
  base::Settings().SetBit(quillet::OPT_SHOW_COMPATIBILITY_REPORT, false);
}
inline void DropEditorSettings() { settings::SetRegistryFile(QString()); }

inline bool WriteEditorFixture(const QString& path, const QString& firstName = "first", int width = 8, int height = 6) {
  CAGDoc doc;
  platform::PALETTEENTRY global[4] = {{255, 255, 255, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
  if (!doc.AddHeader(width, height, 4, 3, global)) return false;
  for (int n = 0; n < 3; ++n) {
    std::vector<uint8_t> pixels(size_t(width * height), uint8_t(n));
    if (!doc.AddImage({.width = width,
                       .height = height,
                       .pixels = pixels,
                       .transparent = n == 1 ? 2 : -1,
                       .delay = 10,
                       .disposal = 1,
                       .nameOrPath = n == 0 ? firstName : QStringLiteral("frame %1").arg(n + 1)}))
      return false;
  }
  platform::PALETTEENTRY local[8];
  for (int i = 0; i < 8; ++i) local[i] = {uint8_t(i * 30), uint8_t(200 - i * 20), uint8_t(i * 10), 0};
  if (!doc.GetFrame(2)->SetLocalPalette(8, local)) return false;
  doc.SetQuietSave(true);
  return testsupport::Shown(doc.OnSaveDocument(path, document::SaveOptionsFrom(base::Settings())));
}
