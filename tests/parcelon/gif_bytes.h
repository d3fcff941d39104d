#pragma once
// Small GIF files made in code for the decoder's tests: the shared builder's blocks, with
// pixels as ints, and raw code streams that break the rules.
#include "tests/support/gif_builder.h"

#include <QByteArray>
#include <vector>

namespace parceltest {

using gifbytes::Gce;
using gifbytes::ImageHeader;
using gifbytes::SubBlocks;
using gifbytes::U16;

inline QByteArray Table(int entries) { return gifbytes::Palette(entries); }

// tableBits 0: no global table.
inline QByteArray Screen(int w, int h, int tableBits, const char* version = "89a") {
  return gifbytes::Screen(w, h, tableBits, 0, version);
}

// A real LZW encoder. deferredClear: at 4096 entries keep going without a CLEAR.
inline QByteArray LzwEncode(const std::vector<int>& pixels, int mcs, bool deferredClear = false) {
  return gifbytes::Lzw(pixels, mcs, deferredClear);
}

// Raw codes with the widths a decoder will expect, for streams that break the rules.
inline QByteArray PackCodes(int mcs, const std::vector<int>& codes) {
  const int clear = 1 << mcs, eoi = clear + 1;
  gifbytes::BitPacker out;
  int width = mcs + 1, next = eoi + 1;
  bool havePrev = false;
  for (int c : codes) {
    out.Put(c, width);
    if (c == clear) {
      width = mcs + 1, next = eoi + 1, havePrev = false;
      continue;
    }
    if (c == eoi) break;
    if (havePrev && next < 4096) ++next;
    if (next >= (1 << width) && width < 12) ++width;
    havePrev = true;
  }
  return out.Done();
}

// pixels in display order (each below 256); interlaced frames are stored in pass order.
inline QByteArray Image(int w, int h, const std::vector<int>& pixels, int localBits = 0, bool interlace = false,
                        int mcs = 0) {
  gifbytes::ImageSpec spec;
  spec.w = w;
  spec.h = h;
  spec.pixels.assign(pixels.begin(), pixels.end());
  spec.localBits = localBits;
  spec.interlace = interlace;
  spec.mcs = mcs;
  return gifbytes::Image(spec);
}

// For LzwEncode() modulo must not exceed 1 << mcs, or a pixel value would read as the CLEAR code.
inline std::vector<int> Ramp(int count, int modulo) {
  std::vector<int> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) v[size_t(i)] = i % modulo;
  return v;
}

}  // namespace parceltest
