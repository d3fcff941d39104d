/*
 * Reads six palette formats into one PaletteFileData and writes five of them back.
 * ReadAnyPaletteFile loads the bytes, and ParsePaletteBytes picks a reader by signature first and
 * by file name second. The readers end in Success, which enforces 1 to 256 colours, or in Problem,
 * which carries a sentence saying what is wrong. For saving, KindForSaving chooses the format,
 * DataOfBlock rebuilds colours and names from a palette block, and FormatPalette makes the bytes
 * that WriteAnyPaletteFile stores. Names are looked up by colour, not by index, so they survive a
 * reordering of the palette.
 */
#include "quillet/palette/palette_formats.h"

#include "libs/files/read_file.h"
#include "quillet/palette/palette_file.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace palette {
namespace {

constexpr int kMaxColors = 256;
constexpr qsizetype kActTableBytes = 768;  // 256 RGB triples
constexpr qsizetype kActFullBytes = 772;   // with the count and the transparent index

bool StartsWith(const QByteArray& bytes, const char* signature) { return bytes.startsWith(signature); }

PaletteFileRead Problem(PaletteFileKind kind, const QString& text) {
  PaletteFileRead r;
  r.kind = kind;
  r.problem = text;
  return r;
}

// The common exit of the readers. The GIMP and hex readers collect colours without a bound and
// rely on the upper check here; the others limit their count beforehand.
PaletteFileRead Success(PaletteFileKind kind, PaletteFileData data) {
  PaletteFileRead r;
  r.kind = kind;
  if (data.colors.empty()) return Problem(kind, QStringLiteral("the file holds no colors"));
  if (int(data.colors.size()) > kMaxColors)
    return Problem(
        kind,
        QStringLiteral("the file holds %1 colors, more than the 256 a GIF palette can have").arg(data.colors.size()));
  r.ok = true;
  r.data = std::move(data);
  return r;
}

platform::PALETTEENTRY Entry(int r, int g, int b) { return {uint8_t(r), uint8_t(g), uint8_t(b), 0}; }

// Text lines without their line ends (LF or CRLF) and without a leading byte-order mark.
QStringList TextLines(const QByteArray& bytes) {
  // Invalid UTF-8 does not stop the reading: fromUtf8 puts replacement characters in, which at
  // worst makes a line fail as a color.
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // CRLF has to be replaced before a lone CR, otherwise each CRLF would become two line ends and
  // the line numbers in the messages would be wrong.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // Only the empty piece behind the final line end is dropped; other blank lines stay so that
  // numbering matches the file.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QString Quoted(const QString& line) {
  constexpr int kShown = 40;
  const QString shown = line.size() > kShown ? line.left(kShown) + QStringLiteral("...") : line;
  return QLatin1Char('\'') + shown + QLatin1Char('\'');
}

QString NotAColor(int lineNumber, const QString& line) {
  return QStringLiteral("line %1 is not a color: %2").arg(lineNumber).arg(Quoted(line));
}

// Three numbers 0..255 at the start of `line`, separated by blanks; `rest` is what follows.
bool ReadTriple(const QString& line, platform::PALETTEENTRY& out, QString* rest) {
  // Text after the third number must be set off by a blank: "255 0 10 Red" gives the triple and
  // "Red", while "255 0 10x" does not match. Three digits still allow 999, hence the range test
  // below.
  static const QRegularExpression triple(QStringLiteral("^\\s*(\\d{1,3})\\s+(\\d{1,3})\\s+(\\d{1,3})(?:\\s+(.*))?$"));
  const QRegularExpressionMatch m = triple.match(line);
  if (!m.hasMatch()) return false;
  const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
  if (r > 255 || g > 255 || b > 255) return false;
  out = Entry(r, g, b);
  if (rest) *rest = m.captured(4).trimmed();
  return true;
}

PaletteFileRead ReadGimp(const QByteArray& bytes) {
  const QStringList lines = TextLines(bytes);
  PaletteFileData data;
  bool named = false;
  for (int i = 1; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1String("Name:"))) {
      data.title = line.mid(5).trimmed();
      continue;
    }
    if (line.startsWith(QLatin1String("Columns:"))) continue;
    platform::PALETTEENTRY e;
    QString name;
    if (!ReadTriple(line, e, &name)) return Problem(PaletteFileKind::Gimp, NotAColor(i + 1, lines[i]));
    data.colors.push_back(e);
    // An empty name is stored too, so names and colors stay parallel by index.
    data.names.push_back(name);
    named = named || !name.isEmpty();
  }
  // A list of nothing but empty names is cleared, so an empty `names` means that no colour has
  // one.
  if (!named) data.names.clear();
  return Success(PaletteFileKind::Gimp, std::move(data));
}

PaletteFileRead ReadJasc(const QByteArray& bytes) {
  const QStringList lines = TextLines(bytes);
  // The first two lines, signature and version, are not examined here; the count is on the third.
  if (lines.size() < 3) return Problem(PaletteFileKind::Jasc, QStringLiteral("the file ends before its color count"));
  bool ok = false;
  const int count = lines[2].trimmed().toInt(&ok);
  if (!ok)
    return Problem(PaletteFileKind::Jasc, QStringLiteral("line 3 is not a color count: %1").arg(Quoted(lines[2])));
  // Refusing here reports the count the file claims, before its lines are read. A count of 0 or
  // less passes, collects nothing and is refused by Success.
  if (count > kMaxColors)
    return Problem(
        PaletteFileKind::Jasc,
        QStringLiteral("the file says it holds %1 colors, more than the 256 a GIF palette can have").arg(count));
  PaletteFileData data;
  // The loop ends at the stated count, so lines behind the last counted colour are ignored,
  // whatever they hold.
  for (int i = 3; i < lines.size() && int(data.colors.size()) < count; ++i) {
    if (lines[i].trimmed().isEmpty()) continue;
    platform::PALETTEENTRY e;
    QString rest;
    // Unlike in a GIMP file, text behind the three numbers is an error, since there is no name to
    // take it as.
    if (!ReadTriple(lines[i], e, &rest) || !rest.isEmpty())
      return Problem(PaletteFileKind::Jasc, NotAColor(i + 1, lines[i]));
    data.colors.push_back(e);
  }
  if (int(data.colors.size()) < count)
    return Problem(PaletteFileKind::Jasc,
                   QStringLiteral("the file ends after %1 of its %2 colors").arg(data.colors.size()).arg(count));
  return Success(PaletteFileKind::Jasc, std::move(data));
}

PaletteFileRead ReadAct(const QByteArray& bytes) {
  // A color table has no signature, so its exact length is the only check on whether the bytes can
  // be one.
  if (bytes.size() != kActTableBytes && bytes.size() != kActFullBytes)
    return Problem(
        PaletteFileKind::Act,
        QStringLiteral("an Adobe color table is 768 or 772 bytes long, this file is %1 bytes").arg(bytes.size()));
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  int count = kMaxColors;
  PaletteFileData data;
  if (bytes.size() == kActFullBytes) {
    // Big-endian count and transparent index; 0xFFFF: no transparent entry.
    count = (p[768] << 8) | p[769];
    const int transparent = (p[770] << 8) | p[771];
    if (count == 0 || count > kMaxColors)
      return Problem(PaletteFileKind::Act, QStringLiteral("the color count %1 is not one of 1 to 256").arg(count));
    // An index at or behind the count would name no entry, so it is dropped and the field keeps
    // its default.
    if (transparent != 0xFFFF && transparent < count) data.transparentIndex = transparent;
  }
  // In the long form only the first `count` triples are taken; the rest of the 768 bytes is
  // padding.
  for (int i = 0; i < count; ++i) data.colors.push_back(Entry(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
  return Success(PaletteFileKind::Act, std::move(data));
}

// One colour a line: RRGGBB, with or without '#', or AARRGGBB (the alpha is dropped);
// comment lines start with ';' (as Paint.NET writes) or "//".
PaletteFileRead ReadHex(const QByteArray& bytes) {
  static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
  const QStringList lines = TextLines(bytes);
  PaletteFileData data;
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1String("//"))) continue;
    const QRegularExpressionMatch m = hex.match(line);
    if (!m.hasMatch()) return Problem(PaletteFileKind::Hex, NotAColor(i + 1, lines[i]));
    // Taking the last six digits drops the alpha of an eight-digit value: "80FF0010" becomes
    // FF0010, that is 255, 0, 16.
    const uint32_t v = m.captured(1).right(6).toUInt(nullptr, 16);
    data.colors.push_back(Entry(int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF));
  }
  return Success(PaletteFileKind::Hex, std::move(data));
}

// The global colour table, else the first frame's local one.
PaletteFileRead ReadGif(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const qsizetype size = bytes.size();
  auto cut = [] { return Problem(PaletteFileKind::Gif, QStringLiteral("the GIF ends before its color table does")); };
  // Checks that the whole table lies within the bytes before any entry is read, so a file cut
  // short gives a message, not a shorter palette.
  auto table = [&](qsizetype at, int entries) {
    if (at + 3 * qsizetype(entries) > size) return cut();
    PaletteFileData data;
    for (int i = 0; i < entries; ++i) data.colors.push_back(Entry(p[at + 3 * i], p[at + 3 * i + 1], p[at + 3 * i + 2]));
    return Success(PaletteFileKind::Gif, std::move(data));
  };
  if (size < 13) return cut();
  // The color table follows the 6-byte signature and the 7-byte screen descriptor. The low three
  // bits give its size: 0 means 2 entries, 7 means 256.
  if (p[10] & 0x80) return table(13, 2 << (p[10] & 7));
  qsizetype at = 13;
  while (at < size) {
    if (p[at] == 0x21) {  // an extension: label, then sub-blocks
      // Skips the introducer and the label. Each sub-block is then a length byte plus that many
      // bytes, and a zero length ends the series.
      at += 2;
      while (at < size && p[at] != 0) at += 1 + p[at];
      ++at;
    } else if (p[at] == 0x2C) {  // the first frame
      if (at + 10 > size) return cut();
      // The flags are the last byte of the 10-byte image descriptor, so a local table starts right
      // behind it, at offset 10.
      const uint8_t packed = p[at + 9];
      if (!(packed & 0x80)) break;
      return table(at + 10, 2 << (packed & 7));
    } else {
      break;
    }
  }
  return Problem(PaletteFileKind::Gif,
                 QStringLiteral("the GIF has no global color table and its first frame no local one"));
}

PaletteFileRead ReadRiff(const QByteArray& bytes) {
  PaletteFileRecord record;
  if (!ReadPaletteBytes(bytes, record))
    return Problem(PaletteFileKind::Riff,
                   QStringLiteral("the RIFF file holds no complete \"PAL \" data chunk of 1 to 256 colors"));
  PaletteFileData data;
  data.colors = record.palette->Entries();
  // The flags are zeroed so that these entries equal the ones the other readers make through
  // Entry.
  for (platform::PALETTEENTRY& e : data.colors) e.peFlags = 0;
  return Success(PaletteFileKind::Riff, std::move(data));
}

bool HasSuffix(const QString& path, const char* suffix) {
  return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Makes the lookup that DataOfBlock uses later. Unnamed colours are left out, so being found there
// means having a name.
ColorNames NamesOf(const PaletteFileData& data) {
  ColorNames names;
  for (size_t i = 0; i < data.names.size() && i < data.colors.size(); ++i) {
    const auto& e = data.colors[i];
    if (!data.names[i].isEmpty()) names.emplace(platform::RGB(e.peRed, e.peGreen, e.peBlue), data.names[i]);
  }
  return names;
}

// The reverse step for saving: takes a block of version, count and four-byte entries and gives
// each colour its name back. Entries of equal colour receive the same name.
PaletteFileData DataOfBlock(const std::vector<uint8_t>& block, const ColorNames& names) {
  PaletteFileData data;
  const int count = block.size() >= 4 ? block[2] | (block[3] << 8) : 0;
  bool named = false;
  // The count in the header is not relied on alone: the loop also ends where the block does. An
  // entry needs its three colour bytes, but not the flags byte behind them.
  for (int i = 0; i < count && 4 + 4 * size_t(i) + 3 <= block.size(); ++i) {
    const platform::PALETTEENTRY e =
        Entry(block[4 + 4 * size_t(i)], block[5 + 4 * size_t(i)], block[6 + 4 * size_t(i)]);
    data.colors.push_back(e);
    const auto it = names.find(platform::RGB(e.peRed, e.peGreen, e.peBlue));
    data.names.push_back(it == names.end() ? QString() : it->second);
    named = named || it != names.end();
  }
  if (!named) data.names.clear();
  return data;
}

PaletteFileRead ParsePaletteBytes(const QByteArray& bytes, const QString& fileName) {
  if (bytes.isEmpty())
    return Problem(KindOfName(fileName).value_or(PaletteFileKind::Hex), QStringLiteral("the file is empty"));
  if (StartsWith(bytes, "RIFF")) return ReadRiff(bytes);
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return ReadGif(bytes);
  // A UTF-8 byte-order mark is stepped over for the test, and TextLines removes it again for the
  // reader. Sixteen bytes are enough, the longest signature tested being 12.
  const QByteArray head = bytes.left(16).startsWith("\xEF\xBB\xBF") ? bytes.mid(3, 16) : bytes.left(16);
  if (head.startsWith("JASC-PAL")) return ReadJasc(bytes);
  if (head.startsWith("GIMP Palette")) return ReadGimp(bytes);
  // From here on no signature matched, so the name decides. The .pal, .gpl and .gif cases give a
  // message about the missing signature, which is more use than a complaint about the first hex
  // line.
  if (HasSuffix(fileName, "act")) return ReadAct(bytes);
  if (HasSuffix(fileName, "pal"))
    return Problem(PaletteFileKind::Riff, QStringLiteral("the file is neither a RIFF palette nor a JASC palette"));
  if (HasSuffix(fileName, "gpl"))
    return Problem(PaletteFileKind::Gimp, QStringLiteral("the file does not start with \"GIMP Palette\""));
  if (HasSuffix(fileName, "gif"))
    return Problem(PaletteFileKind::Gif, QStringLiteral("the file does not start with GIF87a or GIF89a"));
  // Any other name, or none, is tried as a list of hex colours.
  return ReadHex(bytes);
}

PaletteFileRead ReadAnyPaletteFile(const QString& path) {
  const files::FileRead read = files::ReadRegularFile(path, kMaxPaletteFileBytes);
  // This kind is used only for reports of a failed read; once there are bytes, ParsePaletteBytes
  // determines the kind itself.
  const PaletteFileKind kind = KindOfName(path).value_or(PaletteFileKind::Hex);
  if (read.failure == files::ReadFailure::kTooLarge)
    return Problem(
        kind,
        QStringLiteral("the file is larger than %1 MB, more than any palette file").arg(kMaxPaletteFileBytes >> 20));
  if (!read.Ok()) return Problem(kind, read.ErrorText());
  return ParsePaletteBytes(read.bytes, path);
}

// `jasc` matters for .pal alone, the one suffix two formats share. A .gif name yields no kind, in
// line with FormatPalette having nothing to write for it.
std::optional<PaletteFileKind> KindOfName(const QString& path, bool jasc) {
  if (HasSuffix(path, "pal")) return jasc ? PaletteFileKind::Jasc : PaletteFileKind::Riff;
  if (HasSuffix(path, "gpl")) return PaletteFileKind::Gimp;
  if (HasSuffix(path, "act")) return PaletteFileKind::Act;
  if (HasSuffix(path, "hex") || HasSuffix(path, "txt")) return PaletteFileKind::Hex;
  return std::nullopt;
}

// Saving over an existing JASC file keeps it JASC. If the .pal file does not exist, cannot be read
// or starts differently, the result is RIFF.
std::optional<PaletteFileKind> KindForSaving(const QString& path) {
  bool jasc = false;
  if (HasSuffix(path, "pal")) {
    const files::FileRead head = files::ReadRegularFilePrefix(path, 16);
    jasc = head.Ok() && head.bytes.startsWith("JASC-PAL");
  }
  return KindOfName(path, jasc);
}

QByteArray FormatPalette(PaletteFileKind kind, const PaletteFileData& data) {
  QByteArray out;
  const auto& colors = data.colors;
  auto triple = [](const platform::PALETTEENTRY& e, const char* format) {
    char text[32];
    // snprintf returns the length the full text would have, so a format must stay under 32
    // characters; the longest here makes 13.
    const int n = std::snprintf(text, sizeof text, format, e.peRed, e.peGreen, e.peBlue);
    return QByteArray(text, n);
  };
  switch (kind) {
    case PaletteFileKind::Riff: {
      // The vector starts zeroed, which leaves each entry's flags byte at 0. The count is split
      // low byte first, 256 becoming 0 and 1, as PaletteFileBytes reads it back.
      std::vector<uint8_t> block(4 + 4 * colors.size());
      block[0] = 0x00;
      block[1] = 0x03;
      block[2] = uint8_t(colors.size());
      block[3] = uint8_t(colors.size() >> 8);
      for (size_t i = 0; i < colors.size(); ++i) {
        block[4 + 4 * i] = colors[i].peRed;
        block[5 + 4 * i] = colors[i].peGreen;
        block[6 + 4 * i] = colors[i].peBlue;
      }
      out = PaletteFileBytes(block.data());
      break;
    }
    case PaletteFileKind::Jasc:
      // The form Paint Shop Pro writes: CRLF line ends.
      out = "JASC-PAL\r\n0100\r\n" + QByteArray::number(qsizetype(colors.size())) + "\r\n";
      for (const auto& e : colors) out += triple(e, "%d %d %d\r\n");
      break;
    case PaletteFileKind::Gimp:
      out = "GIMP Palette\nName: " + (data.title.isEmpty() ? QByteArray("Quillet") : data.title.toUtf8()) +
            "\nColumns: 16\n#\n";
      for (size_t i = 0; i < colors.size(); ++i) {
        // `names` may be empty or shorter than the colours, so the index is checked before use.
        const QString name = i < data.names.size() ? data.names[i] : QString();
        out += triple(colors[i], "%3d %3d %3d\t") + (name.isEmpty() ? QByteArray("Untitled") : name.toUtf8()) + '\n';
      }
      break;
    case PaletteFileKind::Act: {
      // Always the 772-byte form, so that the count survives; slots behind the last colour stay
      // zero.
      out = QByteArray(kActFullBytes, '\0');
      for (size_t i = 0; i < colors.size() && i < kMaxColors; ++i) {
        out[3 * qsizetype(i)] = char(colors[i].peRed);
        out[3 * qsizetype(i) + 1] = char(colors[i].peGreen);
        out[3 * qsizetype(i) + 2] = char(colors[i].peBlue);
      }
      const int count = int(colors.size());
      // A negative index means no transparent entry and is written as 0xFFFF, which ReadAct
      // recognises. Both numbers go out high byte first.
      const int transparent = data.transparentIndex >= 0 ? data.transparentIndex : 0xFFFF;
      out[768] = char(count >> 8);
      out[769] = char(count);
      out[770] = char(transparent >> 8);
      out[771] = char(transparent);
      break;
    }
    case PaletteFileKind::Hex:
      // Two digits per component keep each line at six, the shortest form ReadHex accepts: 255, 0,
      // 16 becomes ff0010.
      for (const auto& e : colors) out += triple(e, "%02x%02x%02x\n");
      break;
    case PaletteFileKind::Gif: break;
  }
  return out;
}

// The bytes are complete before the target is opened, and a failure comes back with the error slot
// filled by WritePaletteBytes.
files::FileResult WriteAnyPaletteFile(const QString& path, PaletteFileKind kind, const PaletteFileData& data) {
  const QByteArray bytes = FormatPalette(kind, data);
  return WritePaletteBytes(path, bytes);
}

QString PaletteOpenFilter() { return QuilletString(quillet::IDS_PALETTE_OPEN_FILTER); }
QString PaletteSaveFilter() { return QuilletString(quillet::IDS_PALETTE_SAVE_FILTER); }

}  // namespace palette
