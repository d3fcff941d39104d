#pragma once
// Our own player of Enhanced Metafiles, for message-box pictures: the header's frame mapped
// onto a target rectangle, then the records that such pictures use — pens and brushes
// (created, selected, deleted, stock), rectangles, rounded rectangles, ellipses, polygons
// and polylines (also in their 16-bit and many-part forms), Bézier curves, lines, paths
// filled and stroked, world transforms, the mapping mode with window and viewport, saved and
// restored states, clip rectangles, text (in the embedded faces) and device-independent
// bitmaps (StretchDIBits, BitBlt). Any other record is skipped and counted.
#include "parcelon/show/raster_image.h"

#include <cstdint>
#include <span>

namespace parcelon::show {

struct EmfReport {
  bool valid = false;     // a metafile header was found and played
  bool cutShort = false;  // a record ran past the end of the data; what came before was drawn
  int records = 0;        // records read, the header and the end included
  int skipped = 0;        // records of kinds this player does not draw
};

// The picture's own size in device pixels (its bounds, which include both edges); false when
// the bytes are not a metafile.
bool EmfPictureSize(std::span<const uint8_t> emf, int& width, int& height);

// Plays the metafile into `target` of `image`, drawing over what is there.
EmfReport RenderEmf(RasterImage& image, const IntRect& target, std::span<const uint8_t> emf);

}  // namespace parcelon::show
