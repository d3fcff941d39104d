/*
 * Builds the message box's pixels in stages: the picture's own size is read from its header, the
 * picture is rendered at the size the caller settles on, and the text is blended on top. GDI
 * drawing does not leave a usable alpha channel, so both the metafile and the text are drawn into
 * temporary bitmaps and their coverage is worked out from the colours. A picture that cannot be
 * rendered comes back as an empty vector, which leaves the choice of a plain box to the caller.
 */
#include "parcelon/winplayer/pictures.h"

#include "parcelon/format/package_trailer.h"
#include "parcelon/winplayer/text_out.h"

#include <algorithm>
#include <cstring>

namespace parcelon::win {
namespace {

constexpr int kMaxSide = 4096;
constexpr int kDefaultPixels = 16;  // a record with height 0, as the Linux player draws it
constexpr int kMaxPixels = 500;

// Copies the bytes because the offset need not be aligned in the string; the caller makes sure
// that four bytes exist at `at`.
int32_t I32(const std::string& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A memory DC holding a fresh DIB; everything released with it.
struct DibDc {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
  explicit DibDc(ShowSize size) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = MakeDib(size, &bits);
    if (dc && bitmap) old = SelectObject(dc, bitmap);
  }
  ~DibDc() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    if (old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }
  bool Ok() const { return dc && bitmap && bits; }
};

Pixels PlayMetafile(const std::string& bytes, ShowSize size) {
  HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
  if (!emf) return {};
  DibDc black(size), white(size);
  Pixels out;
  if (black.Ok() && white.Ok()) {
    const size_t count = size_t(size.width) * size_t(size.height);
    std::fill_n(black.bits, count, 0x00000000u);
    std::fill_n(white.bits, count, 0x00FFFFFFu);
    const RECT rect{0, 0, size.width, size.height};
    const bool played = PlayEnhMetaFile(black.dc, emf, &rect) && PlayEnhMetaFile(white.dc, emf, &rect);
    // GDI may still hold batched drawing calls; without the flush the loop below could read pixels
    // that are not painted yet.
    GdiFlush();
    if (played) {
      out.resize(count);
      for (size_t i = 0; i < count; ++i) {
        // On black a pixel is colour × alpha; on white it is that plus (1 − alpha) × 255.
        const uint32_t b = black.bits[i], w = white.bits[i];
        // The largest difference between the two plays is the transparency. Half-covered red is
        // (128,0,0) on black and (255,127,127) on white: the spread is 127, alpha 128, and the
        // pixel 0x80800000. An untouched pixel spreads by 255 and gets alpha 0. The inner min
        // keeps the subtraction from wrapping where the white play came out darker.
        uint32_t spread = 0;
        for (int shift = 0; shift < 24; shift += 8)
          spread = std::max(spread, ((w >> shift) & 0xFF) - std::min((w >> shift) & 0xFF, (b >> shift) & 0xFF));
        const uint32_t alpha = 255 - spread;
        uint32_t pixel = alpha << 24;
        // A premultiplied channel may not exceed its alpha, hence the cap.
        for (int shift = 0; shift < 24; shift += 8) pixel |= std::min(alpha, (b >> shift) & 0xFF) << shift;
        out[i] = pixel;
      }
    }
  }
  DeleteEnhMetaFile(emf);
  return out;
}

Pixels ScaledGif(const std::string& bytes, ShowSize size) {
  GifPicture gif;
  if (!ReadGifFrames(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), gif)) return {};
  ShowSize from;
  const Pixels first = FirstFrame(gif, &from);
  if (first.empty()) return {};
  Pixels out(size_t(size.width) * size_t(size.height), 0);
  // Drawn over zeros at full opacity, so the GIF's transparent pixels stay transparent. The
  // picture is stretched to fill `size` without keeping its proportions.
  DrawOver(out, size, first, from, {0, 0, size.width, size.height}, 1.0);
  return out;
}

LOGFONTW FontOf(const LOGFONTA& r) {
  LOGFONTW f{};
  // The sign carries meaning in a LOGFONT: negative is the character height, positive the cell
  // height. The limit therefore works on both sides, and -800 becomes -500.
  const int height = r.lfHeight == 0 ? -kDefaultPixels : std::clamp(r.lfHeight, -kMaxPixels, kMaxPixels);
  f.lfHeight = height;
  f.lfWidth = r.lfWidth;
  f.lfEscapement = r.lfEscapement;
  f.lfOrientation = r.lfOrientation;
  f.lfWeight = std::clamp(r.lfWeight, 0, 1000);
  f.lfItalic = r.lfItalic;
  f.lfUnderline = r.lfUnderline;
  f.lfStrikeOut = r.lfStrikeOut;
  f.lfCharSet = DEFAULT_CHARSET;  // the face name is Unicode here; any script it has
  f.lfOutPrecision = r.lfOutPrecision;
  f.lfClipPrecision = r.lfClipPrecision;
  f.lfQuality = ANTIALIASED_QUALITY;  // grey edges: the text's coverage, blended over the picture
  f.lfPitchAndFamily = r.lfPitchAndFamily;
  std::wstring face = Wide(std::string(r.lfFaceName, FaceNameLength(r)));
  if (face.empty()) face = L"Arial";
  // One place is left for the terminating zero, which the zeroed struct already holds.
  face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
  std::copy(face.begin(), face.end(), f.lfFaceName);
  return f;
}

}  // namespace

HBITMAP MakeDib(ShowSize size, uint32_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* data = nullptr;
  // The pixel memory belongs to the bitmap and is gone once the bitmap is deleted. At 32 bits a
  // row has no padding, so pixel x,y is at y * width + x.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &data, nullptr, 0);
  *bits = static_cast<uint32_t*>(data);
  return bitmap;
}

ShowSize StylePictureSize(const std::string& bytes, uint32_t kind) {
  if (kind == kKindGif) {
    if (!CheckGifHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return {};
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // Width and height are little-endian 16-bit values: bytes 0x40 0x01 make 64 + 256 = 320.
    return {p[6] | (p[7] << 8), p[8] | (p[9] << 8)};
  }
  // The last field read ends at byte 24. The bounds are inclusive, so 0..99 is 100 pixels, and the
  // 64-bit sums hold even for extreme values.
  if (kind == kKindEmf && bytes.size() >= 24 && I32(bytes, 0) == 1) {
    // rclBounds: inclusive left, top, right, bottom in device pixels.
    const int64_t w = int64_t(I32(bytes, 16)) - I32(bytes, 8) + 1, h = int64_t(I32(bytes, 20)) - I32(bytes, 12) + 1;
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) return {int(w), int(h)};
  }
  return {};
}

Pixels RenderStylePicture(const std::string& bytes, uint32_t kind, ShowSize size) {
  if (size.Empty()) return {};
  if (kind == kKindEmf) return PlayMetafile(bytes, size);
  if (kind == kKindGif) return ScaledGif(bytes, size);
  return {};
}

Pixels PlainBox(ShowSize size) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), edge = GetSysColor(COLOR_BTNSHADOW);
  // System colours are 0x00BBGGRR while Pixels wants 0xAARRGGBB, so red and blue change places.
  auto argb = [](COLORREF c) {
    return 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  Pixels out(size_t(size.width) * size_t(size.height), argb(face));
  for (int x = 0; x < size.width; ++x)
    out[size_t(x)] = out[size_t(size.height - 1) * size_t(size.width) + size_t(x)] = argb(edge);
  for (int y = 0; y < size.height; ++y)
    out[size_t(y) * size_t(size.width)] = out[size_t(y) * size_t(size.width) + size_t(size.width - 1)] = argb(edge);
  return out;
}

void DrawMessageText(Pixels& pixels, ShowSize size, const std::string& text, const LOGFONTA& record, uint32_t colorref,
                     const ShowRect& box) {
  // The mask has one pixel for each pixel of the picture, so `pixels` must hold exactly `size`. If
  // the mask cannot be made, the picture is left without text.
  DibDc mask(size);
  if (!mask.Ok() || box.width <= 0 || box.height <= 0) return;
  std::fill_n(mask.bits, size_t(size.width) * size_t(size.height), 0u);
  const LOGFONTW logFont = FontOf(record);
  HFONT font = CreateFontIndirectW(&logFont);
  HGDIOBJ oldFont = SelectObject(mask.dc, font);
  SetTextColor(mask.dc, RGB(255, 255, 255));
  SetBkMode(mask.dc, TRANSPARENT);
  const std::wstring wide = Wide(text);
  RECT rect{box.left, box.top, box.left + box.width, box.top + box.height};
  RECT needed = rect;
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
  // DrawText centres vertically for single lines only, so the wrapped text is measured first and
  // moved down by half the spare height: 40 pixels of text in a box of 100 start 30 lower.
  DrawTextW(mask.dc, wide.c_str(), int(wide.size()), &needed, format | DT_CALCRECT);
  const int height = needed.bottom - needed.top;
  if (height < box.height) rect.top += (box.height - height) / 2;
  IntersectClipRect(mask.dc, box.left, box.top, box.left + box.width, box.top + box.height);
  DrawTextW(mask.dc, wide.c_str(), int(wide.size()), &rect, format);
  GdiFlush();
  SelectObject(mask.dc, oldFont);
  DeleteObject(font);
  // The white text's brightness is its coverage: the colour blended over the picture by it.
  const uint32_t r = GetRValue(colorref), g = GetGValue(colorref), b = GetBValue(colorref);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t m = mask.bits[i];
    const uint32_t cover = std::max({(m >> 16) & 0xFF, (m >> 8) & 0xFF, m & 0xFF});
    if (cover == 0) continue;
    const uint32_t d = pixels[i], keep = 255 - cover;
    // A channel of 255 at coverage 128 over 55 gives 155. Alpha is mixed towards 255 in the same
    // way, so text over a see-through part of the picture is still visible.
    auto mix = [&](uint32_t color, int shift) { return (color * cover + ((d >> shift) & 0xFF) * keep + 127) / 255; };
    pixels[i] = mix(255, 24) << 24 | mix(r, 16) << 16 | mix(g, 8) << 8 | mix(b, 0);
  }
}

}  // namespace parcelon::win
