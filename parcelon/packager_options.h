#pragma once
// The packager's options and the checks behind its dialog, free of widgets.
#include "libs/platform/paths.h"
#include "parcelon/format/package_trailer.h"
#include "parcelon/package_writer.h"

#include <QString>
#include <cstdint>

namespace parcelon {

constexpr int kMaxPathChars = platform::kPathMaxBytes - 1;  // the file system's limit, not the classic 259
constexpr int kMaxUrlChars = 254;
constexpr int kMaxMessageChars = 255;
constexpr int kDefaultPointSize = 14;
constexpr int kDefaultFontWeight = 190;  // as the packager has always written it, not 400

// 4 WAVE for ".wav", 5 MIDI for ".mid" (any case), 0 otherwise.
uint32_t SoundKindOfPath(const QString& path);
bool EndsWithNoCase(const QString& path, const char* extension);

// Face "Arial", height = pixels per logical inch × 14 / 72, weight 190.
LOGFONTA DefaultMessageFont(int dpiX);
// Points of a font height in pixels (negative: character height) at `dpiY`.
int PointSizeOfHeight(int height, int dpiY);

// List entry of the position lists → trailer code: entry 0 "random" is 9, entry n is n − 1.
uint32_t PositionCodeOfEntry(int entry);

// A whole number in [low, high] typed in an edit.
bool ParseRangedInt(const QString& text, int low, int high, int* value);

// Looks a path up as the classic file search does: as given when absolute, else in the
// current folder and then the program folder. Empty when not found.
// A path typed into one of the dialog's fields, made absolute against the folder Parcelon
// was started in (the style list moves the current folder into msgfiles). An input file
// (`mustExist`) that is not there stays as typed, for FindFile's search of the folders.
QString ResolveTypedPath(const QString& typed, const QString& startFolder, bool mustExist);
QString FindFile(const QString& path, const QString& programFolder);

// What goes into the size label.
struct SizeInputs {
  QString programFolder;
  PackageTarget target = PackageTarget::Linux;  // whose player template is counted
  QString gifPath, soundPath, stylePath;        // stylePath empty: no style chosen
  bool standalone = true;                       // the logo is counted
  uint64_t urlBytes = 0, messageBytes = 0;
};
uint64_t EstimatePackageSize(const SizeInputs& in);
// "1,234,567 Bytes" (the unit from the string table).
QString SizeLabelText(uint64_t bytes);

}  // namespace parcelon
