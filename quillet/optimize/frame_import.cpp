/*
 * Turns one GIF or a list of PNGs into frame nodes that fit an open animation, without changing
 * the document itself. ReadFramesToInsert checks the document, picks a reader by the file's first
 * bytes and returns the nodes or a text saying why not. Both readers go the same way: decode to
 * RGB plus a flag for clear pixels, check against the screen, map to palette indices, build a
 * node. GIF frames are remapped to the global palette; a PNG uses that or gets a palette of its
 * own. A reader signals failure by a non-empty string.
 */
#include "quillet/optimize/frame_import.h"

#include "libs/common/quantiser.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"

#include <gif_lib.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <new>

// The PNG reader is compiled here, private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace optimize {

namespace {

using Colors = std::vector<uint32_t>;  // 0x00RRGGBB

// The document's global palette, the entries its header counts.
Colors GlobalColors(const CAGDoc& doc) {
  Colors colors;
  const CGifHdr* header = doc.GetHeader();
  // No header or no palette gives an empty list, which ReadFramesToInsert refuses before a reader
  // runs.
  if (!header || !header->GetPalette()) return colors;
  for (int i = 0; i < header->ColorCount(); ++i) {
    const platform::PALETTEENTRY& e = header->GetPalette()->entries[i];
    colors.push_back(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue);
  }
  return colors;
}

// The entry of `colors` nearest to `c` (squared RGB distance, lowest index on ties),
// `skip` left out.
int Nearest(const Colors& colors, uint32_t c, int skip) {
  // Stays -1 when the palette is empty or holds nothing but the skipped entry.
  int best = -1;
  int64_t bestDistance = INT64_MAX;
  for (int i = 0; i < int(colors.size()); ++i) {
    if (i == skip) continue;
    const int dr = int(colors[size_t(i)] >> 16 & 0xFF) - int(c >> 16 & 0xFF);
    const int dg = int(colors[size_t(i)] >> 8 & 0xFF) - int(c >> 8 & 0xFF);
    const int db = int(colors[size_t(i)] & 0xFF) - int(c & 0xFF);
    const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
    // The strict comparison keeps the lowest index on ties.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Pixels given as colours (nullopt-free: `clear` marks the transparent ones) mapped to the
// global palette. With clear pixels one entry becomes the transparent index: one no opaque
// pixel maps to, else the least used, whose pixels then take their next nearest entry.
struct Mapped {
  std::vector<uint8_t> indices;
  int transparent = -1;
};
// Two passes: the first maps the opaque pixels and counts how often each entry is taken, the
// second frees the reserved entry and gives it to the clear pixels. The palette must not be empty
// and must have at most 256 entries, since indices are stored as bytes. `rgb` and `clear` run in
// parallel.
Mapped MapToPalette(const Colors& palette, const std::vector<uint32_t>& rgb, const std::vector<bool>& clear) {
  Mapped m;
  m.indices.resize(rgb.size());
  const bool anyClear = std::find(clear.begin(), clear.end(), true) != clear.end();
  std::array<int64_t, 256> uses{};
  for (size_t i = 0; i < rgb.size(); ++i) {
    // Clear pixels are left out of the counts, so the colour stored under them cannot influence
    // which entry is reserved.
    if (clear[i]) continue;
    m.indices[i] = uint8_t(Nearest(palette, rgb[i], -1));
    ++uses[m.indices[i]];
  }
  // With nothing clear, no entry is given up and `transparent` stays -1.
  if (!anyClear) return m;
  int reserved = 0;
  for (int i = 1; i < int(palette.size()); ++i) {
    // Uses of 5, 0, 3, 0 reserve entry 1: the first zero wins, and no opaque pixel has to move.
    // With 5, 2, 3 entry 1 is reserved too, and its two pixels go to their nearest among entries 0
    // and 2.
    if (uses[size_t(i)] < uses[size_t(reserved)]) reserved = i;
  }
  m.transparent = reserved;
  for (size_t i = 0; i < rgb.size(); ++i) {
    // Clear is tested first: these pixels still hold the 0 from resize, which may equal `reserved`
    // and would otherwise be remapped as if opaque.
    if (clear[i]) m.indices[i] = uint8_t(reserved);
    else if (m.indices[i] == reserved) m.indices[i] = uint8_t(Nearest(palette, rgb[i], reserved));
  }
  return m;
}

// Empty when the rectangle fits, else the message to show. Touching the edge is allowed: on a
// screen 110 wide, a frame 100 wide fits at left 10 but not at 20. The document must have a
// header, as ReadFramesToInsert has checked.
QString FitsScreen(const CAGDoc& doc, const QString& what, int left, int top, int width, int height) {
  const CGifHdr* header = doc.GetHeader();
  if (left + width <= header->Width() && top + height <= header->Height()) return {};
  return QStringLiteral("%1 is %2 x %3 at (%4, %5), outside this animation's %6 x %7 screen")
      .arg(what)
      .arg(width)
      .arg(height)
      .arg(left)
      .arg(top)
      .arg(header->Width())
      .arg(header->Height());
}

// Null when either the node or its image cannot be made; a half-made node is freed here.
std::unique_ptr<CGifNode> MakeNode(document::FrameSpec spec) {
  std::unique_ptr<CGifNode> node(new (std::nothrow) CGifNode);
  if (!node || !node->MakeImage(std::move(spec))) return nullptr;
  return node;
}

// Appends one node per GIF frame. After the file is opened, failures are collected in `failure`
// rather than returned, so that control reaches DGifCloseFile. Nodes added before a failure stay
// in `nodes`; the caller drops them.
QString ReadGif(const CAGDoc& doc, const QString& path, std::vector<std::unique_ptr<CGifNode>>* nodes) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif)
    return QStringLiteral("%1 cannot be read as a GIF (%2)").arg(path, QString::fromUtf8(GifErrorString(error)));
  QString failure;
  if (DGifSlurp(gif) != GIF_OK) {
    failure =
        QStringLiteral("%1 cannot be read as a GIF (%2)").arg(path, QString::fromUtf8(GifErrorString(gif->Error)));
  } else if (gif->ImageCount == 0) {
    failure = QStringLiteral("%1 has no frames").arg(path);
  }
  const Colors palette = GlobalColors(doc);
  const QString name = QFileInfo(path).fileName();
  for (int k = 0; failure.isEmpty() && k < gif->ImageCount; ++k) {
    const SavedImage& image = gif->SavedImages[k];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    const QString what = QStringLiteral("frame %1 of %2").arg(k + 1).arg(path);
    failure = FitsScreen(doc, what, d.Left, d.Top, d.Width, d.Height);
    if (!failure.isEmpty()) break;
    if (!map) {
      failure = QStringLiteral("%1 has no palette").arg(what);
      break;
    }
    GraphicsControlBlock gcb{};
    // Zero would make index 0 transparent; this value matches no pixel index, so a frame without a
    // graphic control extension stays opaque.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, k, &gcb);
    const size_t count = size_t(d.Width) * size_t(d.Height);
    std::vector<uint32_t> rgb(count);
    std::vector<bool> clear(count, false);
    for (size_t i = 0; i < count; ++i) {
      const int index = image.RasterBits[i];
      // Tested before the palette lookup, so a transparent index past the palette's end is still
      // clear and not black.
      if (index == gcb.TransparentColor) {
        clear[i] = true;
        continue;
      }
      // An index past the palette shows as black, as the editor shows it.
      if (index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        rgb[i] = uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
      }
    }
    Mapped m = MapToPalette(palette, rgb, clear);
    // DGifSlurp has already put interlaced rows in display order, hence `interlaced` false.
    std::unique_ptr<CGifNode> node = MakeNode({.width = d.Width,
                                               .height = d.Height,
                                               .pixels = std::move(m.indices),
                                               .left = d.Left,
                                               .top = d.Top,
                                               .interlaced = false,
                                               .transparent = m.transparent,
                                               .delay = gcb.DelayTime,
                                               .disposal = gcb.DisposalMode,
                                               .userInput = gcb.UserInputFlag,
                                               .nameOrPath = QStringLiteral("%1 %2").arg(name).arg(k + 1)});
    if (!node) failure = QStringLiteral("not enough memory for %1").arg(what);
    else nodes->push_back(std::move(node));
  }
  DGifCloseFile(gif, &error);
  return failure;
}

// One PNG's pixels quantised by the engine's quantiser to a palette of its own.
struct OneFrame {
  const uint8_t* rgb;
  const uint8_t* mask;
  int width, height;
  bool given = false;
};
// The quantiser's frame callback: hands over the single image on the first call and returns 0
// afterwards to end the sequence. The pointers are borrowed from ReadPng's vectors.
int SupplyOne(const uint8_t** rgb, const uint8_t** mask, int* width, int* height, void* state) {
  auto* f = static_cast<OneFrame*>(state);
  if (f->given) return 0;
  f->given = true;
  *rgb = f->rgb;
  *mask = f->mask;
  *width = f->width;
  *height = f->height;
  return 1;
}

QString ReadPng(const CAGDoc& doc, const QString& path, PngColors colors,
                std::vector<std::unique_ptr<CGifNode>>* nodes) {
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, which the `i * 4` stepping below
  // relies on.
  uint8_t* data = stbi_load(QFile::encodeName(path).constData(), &width, &height, &channels, 4);
  if (!data)
    return QStringLiteral("%1 cannot be read as a PNG (%2)").arg(path, QString::fromUtf8(stbi_failure_reason()));
  const QString fits = FitsScreen(doc, path, 0, 0, width, height);
  if (!fits.isEmpty()) {
    stbi_image_free(data);
    return fits;
  }
  const size_t count = size_t(width) * size_t(height);
  std::vector<uint32_t> rgb(count);
  std::vector<uint8_t> rgbBytes(count * 3);
  std::vector<uint8_t> mask(count);
  std::vector<bool> clear(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * 4;
    clear[i] = p[3] < 128;  // a pixel more clear than not is transparent, as GIF has no alpha
    mask[i] = clear[i] ? 0 : 0xFF;
    rgb[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    std::copy(p, p + 3, rgbBytes.begin() + ptrdiff_t(i * 3));
  }
  stbi_image_free(data);
  document::FrameSpec spec{.width = width, .height = height, .nameOrPath = path, .namedByPath = true};
  std::vector<platform::PALETTEENTRY> local;
  if (colors == PngColors::kGlobal) {
    Mapped m = MapToPalette(GlobalColors(doc), rgb, clear);
    spec.pixels = std::move(m.indices);
    spec.transparent = m.transparent;
  } else {
    const bool anyClear = std::find(clear.begin(), clear.end(), true) != clear.end();
    const bool anyOpaque = std::find(clear.begin(), clear.end(), false) != clear.end();
    // The clear pixels take one entry past the quantised ones.
    platform::CPalette palette;
    common::GlobalPalHandle context;
    OneFrame frame{rgbBytes.data(), mask.data(), width, height};
    std::vector<uint8_t> indices;
    // A wholly clear image skips the quantiser: its indices are all 0 and its palette is just the
    // transparent entry added below.
    if (anyOpaque) {
      // With clear pixels only 255 colours are asked for, leaving room for the transparent entry
      // within the 256 a byte can index.
      if (!common::cvt32BeginGlobalPal(0, anyClear ? 255 : 256, 0, 0, 0, SupplyOne, &frame, &palette, &context) ||
          !common::cvt32ToI8GlobalPal(rgbBytes.data(), mask.data(), width, height, &indices, 0, 2, context))
        return QStringLiteral("the colors of %1 could not be reduced to a palette").arg(path);
      common::cvt32EndGlobalPal(context);
      local.assign(palette.Entries().begin(), palette.Entries().end());
    } else {
      indices.assign(count, 0);
    }
    if (anyClear) {
      // The size is taken before the push, so it is the index of the entry about to be added.
      spec.transparent = int(local.size());
      local.push_back({0, 0, 0, 0});
      for (size_t i = 0; i < count; ++i) {
        if (clear[i]) indices[i] = uint8_t(spec.transparent);
      }
    }
    spec.pixels = std::move(indices);
  }
  std::unique_ptr<CGifNode> node = MakeNode(std::move(spec));
  // `local` is empty for kGlobal, and the node then gets no palette of its own.
  if (!node || (!local.empty() && !node->SetLocalPalette(int(local.size()), local.data())))
    return QStringLiteral("not enough memory for %1").arg(path);
  nodes->push_back(std::move(node));
  return {};
}

// Goes by content, not by extension. A file that cannot be opened counts as not a GIF, so ReadPng
// is the one to report it.
bool IsGif(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && f.read(4) == "GIF8";
}

}  // namespace

text::Expected<FrameNodes, QString> ReadFramesToInsert(const CAGDoc& doc, const QStringList& files,
                                                       PngColors pngColors) {
  if (!doc.GetHeader() || GlobalColors(doc).empty())
    return text::Unexpected(QStringLiteral("the animation has no global palette"));
  if (files.isEmpty()) return text::Unexpected(QStringLiteral("no file to insert"));
  FrameNodes nodes;
  // The readers below say why not as a text, empty when they added their frames.
  QString error;
  if (files.size() == 1 && IsGif(files.front())) {
    error = ReadGif(doc, files.front(), &nodes);
  } else {
    for (const QString& path : files) {
      if (IsGif(path)) {
        error = QStringLiteral("%1 is a GIF; a GIF is inserted on its own, not with other files").arg(path);
        break;
      }
      error = ReadPng(doc, path, pngColors, &nodes);
      if (!error.isEmpty()) break;
    }
  }
  // All or nothing: frames read before the failing one are discarded with `nodes`.
  if (!error.isEmpty()) return text::Unexpected(error);
  return nodes;
}

}  // namespace optimize
