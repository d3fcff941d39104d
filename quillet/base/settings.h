#pragma once
// The editor's settings, read once at start and written once at exit, and the process-wide
// state that goes with them.
#include "quillet/resources/quillet_ids.h"

#include <QString>
#include <array>
#include <cstdint>

namespace base {

struct QuilletSettings {
  // The "Data" block: eight 32-bit words (see settings.cpp for the table of meanings).
  std::array<uint32_t, 8> data{10, 5, 32, 128, 200, 15, 0, 0x0186239Au};

  // "PathInfo" strings.
  QString gpFile, openDir, saveDir, personalCmt;
  QString insertDir, insertVDir, openVDir, saveVDir;
  std::array<QString, 4> apsDir;

  // The personal comment in force: "PersonalCmt", or string quillet::IDS_DEFAULT_PERSONAL_COMMENT when that is empty.
  QString personalComment;
  // Save comment blocks (the Save As dialog's check box); on at start.
  bool saveComments = true;
  // Help file of the program: its folder plus "Quillet.hlp".
  QString helpFilePath;

  // Typed views of the "Data" block.
  int ColorChoice() const { return int(data[1]); }  // 1..8: 16,32,64,128,216,256,256,256
  int Similarity() const { return int(data[6]); }   // 0..255
  void SetSimilarity(int v) { data[6] = uint32_t(v); }
  uint32_t Options() const { return data[7]; }
  bool Bit(int n) const { return (data[7] >> n) & 1u; }
  void SetBit(int n, bool on) { data[7] = on ? (data[7] | (1u << n)) : (data[7] & ~(1u << n)); }
  bool WritePersonalComment() const { return Bit(quillet::OPT_WRITE_PERSONAL_COMMENT); }
  // 1 = 16 colours, 2 = generated, 3 = file.
  int PaletteMode() const { return int((data[7] >> quillet::OPT_PALETTE_MODE) & 3u); }
  void SetPaletteMode(int mode) {
    data[7] = (data[7] & ~(3u << quillet::OPT_PALETTE_MODE)) | (uint32_t(mode & 3) << quillet::OPT_PALETTE_MODE);
  }
  bool SmoothGeneratedPalette() const { return Bit(quillet::OPT_SMOOTH_GENERATED_PALETTE); }
  bool WriteNameExtension() const { return Bit(quillet::OPT_WRITE_NAME_EXTENSION); }
  bool ShowCompatibilityReport() const { return Bit(quillet::OPT_SHOW_COMPATIBILITY_REPORT); }
  bool OptimizeAfterSave() const { return Bit(quillet::OPT_OPTIMIZE_AFTER_SAVE); }
  int OptimizerEntryAfterSave() const { return Bit(quillet::OPT_OPTIMIZER_ENTRY_AFTER_SAVE) ? 1 : 0; }
  bool ConfirmPaletteOperations() const { return Bit(quillet::OPT_CONFIRM_PALETTE_OPERATIONS); }
  void SetConfirmPaletteOperations(bool on) { SetBit(quillet::OPT_CONFIRM_PALETTE_OPERATIONS, on); }
};

// The one settings object of the process.
QuilletSettings& Settings();

void LoadSettings();
void SaveSettings();
// Back to the state before LoadSettings (tests).
void ResetSettingsToDefaults();

}  // namespace base
