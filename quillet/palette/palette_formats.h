#pragma once
// The palette files other tools keep colours in, beside the RIFF palette (palette_file.h):
// GIMP palettes (.gpl), JASC text palettes (.pal), Adobe colour tables (.act), hex lists
// (.hex, .txt: one RRGGBB a line) and the colour table of a GIF. A file is told by its first
// bytes where the format has a signature (RIFF, JASC-PAL, GIMP Palette, GIF8), else by its
// name. Reading is tolerant of what real files carry (comments, CRLF, a missing count) and
// refuses the rest with a one-line reason; writing gives the format's usual form.
#include "libs/files/file_error.h"
#include "libs/imaging/cpalette.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace palette {

enum class PaletteFileKind { Riff, Jasc, Gimp, Act, Hex, Gif };

struct PaletteFileData {
  std::vector<platform::PALETTEENTRY> colors;  // 1..256, flags 0
  std::vector<QString> names;                  // per colour where the format has names (.gpl), else empty
  QString title;                               // a .gpl's "Name:"
  int transparentIndex = -1;                   // an .act's transparent index, -1: none
  bool operator==(const PaletteFileData&) const = default;
};

struct PaletteFileRead {
  bool ok = false;
  PaletteFileKind kind = PaletteFileKind::Riff;
  PaletteFileData data;
  QString problem;  // why the file is not a palette, when !ok: "line 3 is not a colour: 'xyz'"
};

constexpr qint64 kMaxPaletteFileBytes = qint64(1) << 20;  // far above any real palette file

// Colour (0x00BBGGRR) -> the name a loaded file gave it, so that a palette loaded from a
// .gpl and saved as one keeps its names.
using ColorNames = std::map<uint32_t, QString>;
ColorNames NamesOf(const PaletteFileData& data);
// A Save Palette block (version, count, entries: PaletteFileBlock) as file data, with the
// names `names` has for its colours.
PaletteFileData DataOfBlock(const std::vector<uint8_t>& block, const ColorNames& names = {});

// Reads a palette file of any of the kinds (a GIF: its global table, else the first frame's).
PaletteFileRead ReadAnyPaletteFile(const QString& path);
// The same for bytes in memory; `fileName` decides where the bytes do not.
PaletteFileRead ParsePaletteBytes(const QByteArray& bytes, const QString& fileName);

// The kind a palette is written in for a file name: .gpl, .act, .hex and .txt by name; .pal is
// the RIFF palette unless `jasc` (an existing JASC file being replaced keeps its form: see
// KindForSaving). Another name: nothing.
std::optional<PaletteFileKind> KindOfName(const QString& path, bool jasc = false);
// KindOfName for a save to `path`: a .pal that is a JASC palette now is written as JASC again.
std::optional<PaletteFileKind> KindForSaving(const QString& path);

// The file's bytes. Riff and Gif are not text: Riff gives the RIFF palette, Gif nothing.
QByteArray FormatPalette(PaletteFileKind kind, const PaletteFileData& data);

// Writes through the atomic writer (the old file stays whole on failure). The error slot and
// the failure as WritePaletteFile gives them.
files::FileResult WriteAnyPaletteFile(const QString& path, PaletteFileKind kind, const PaletteFileData& data);

// The open dialog's filter: every kind, then each on its own, then all files.
QString PaletteOpenFilter();
// The save dialog's filter (the kinds that can be written).
QString PaletteSaveFilter();

}  // namespace palette
