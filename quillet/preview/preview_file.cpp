/*
 * Turns a GIF file into one header and a list of frame nodes for the preview. Load counts the
 * images first, then walks the records in file order, so the screen record must come before the
 * images and loop data that depend on the header. Pixels and comment texts are freed along the
 * way, and the record list is released on each way out once it exists. After a failure the object
 * is empty.
 */
#include "quillet/preview/preview_file.h"

#include "libs/gifcodec/gif_records.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include "libs/common/common_strings.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace {

constexpr int kMaxOffset = 2000;  // frame offsets beyond this are taken as this

base::Outcome LoadFailure(int id, int secondId, int detail, const QString& path) {
  return base::Outcome::Failed({.id = id,
                                .secondId = secondId,
                                .module = errloc::kModuleRead,
                                .location = errloc::kLocPreviewRead,
                                .detail = detail,
                                .args = {path}});
}

}  // namespace

void CPreviewFile::Clear() {
  m_frames.clear();
  m_header.reset();
}

base::Outcome CPreviewFile::Load(const QString& path) {
  // Whatever was loaded before is dropped first, even if the new file turns out to be missing.
  Clear();
  if (!base::FileExists(path)) return LoadFailure(IDS_CANNOT_FIND, 0, 1, path);
  document::GifFileRead read = document::ReadGifFile(path);
  gifcodec::ChunkList* list = read.list;
  if (!list) return base::Outcome::Failed(read.failure);
  const int count = gifcodec::ChunkCount(list);
  int images = 0;
  // Each comparison adds 0 or 1. A file without images is refused before any node is made.
  for (int i = 0; i < count; ++i) images += gifcodec::ChunkGet(list, i)->kind == gifcodec::kKindImage;
  if (images == 0) {
    document::FreeRecordsFrom(list, 0);
    return LoadFailure(IDS_NO_FRAMES_TO_PLAY, 0, 3, path);
  }
  try {
    // Room for all images is taken here, so push_back in the loop below never has to grow the
    // vector.
    m_frames.reserve(size_t(images));
  } catch (const std::bad_alloc&) {
    document::FreeRecordsFrom(list, 0);
    return LoadFailure(IDS_CANNOT_OPEN, common::kStrOutOfMemory, 4, path);
  }

  int made = 0;  // nodes made so far, the header included (for the test seam)
  // A negative m_makeFailAt turns the seam off. With 2, the calls compare 0, 1 and 2, so the third
  // node fails.
  auto step = [this, &made] { return m_makeFailAt < 0 || made++ != m_makeFailAt; };
  for (int i = 0; i < count; ++i) {
    gifcodec::GifRecord& r = *gifcodec::ChunkGet(list, i);
    bool ok = true;
    if (r.kind == gifcodec::kKindScreen) {
      const int colors = r.screen.globalTableFlag ? r.screen.colorCount : 0;
      auto header = std::make_unique<CGifHdr>();
      ok = step() && header->Init(r.screen.width, r.screen.height, colors, r.screen.background,
                                  reinterpret_cast<const platform::PALETTEENTRY*>(r.screen.entries));
      if (ok) m_header = std::move(header);
    } else if (r.kind == gifcodec::kKindImage) {
      const gifcodec::ImageRecord& im = r.image;
      // These values hold for an image without a graphic control: opaque, left in place and with
      // no delay. With one, a disposal outside 0 to 3, such as 5, is taken as 0.
      int transparent = -1, disposal = 1, delay = 0;
      bool userInput = false;
      if (im.graphicControl & 1) {
        transparent = im.transparencyFlag ? im.transparentIndex : -1;
        disposal = (im.disposal >= 0 && im.disposal <= 3) ? im.disposal : 0;
        delay = im.delay;
        userInput = im.userInput != 0;
      }
      std::vector<uint8_t> pixels;
      // Both factors are widened before the product, so large dimensions do not overflow an int. A
      // record without pixels yields an empty vector.
      if (im.pixels) pixels.assign(im.pixels, im.pixels + size_t(im.width) * size_t(im.height));
      std::free(r.image.pixels);  // the node holds its own copy now
      // Cleared so that the later release of the list does not meet a dangling pointer.
      r.image.pixels = nullptr;
      auto node = std::make_unique<CGifNode>();
      // The tests stop at the first failure: an image before any screen record finds no header and
      // makes no node. The offsets are clamped, so -5 becomes 0 and 3000 becomes 2000.
      ok = m_header && step() &&
           node->MakeImage({.width = im.width,
                            .height = im.height,
                            .pixels = std::move(pixels),
                            .left = std::clamp(im.left, 0, kMaxOffset),
                            .top = std::clamp(im.top, 0, kMaxOffset),
                            .interlaced = im.interlaced != 0,
                            .transparent = transparent,
                            .delay = delay,
                            .disposal = disposal,
                            .userInput = userInput}) &&
           (!im.localTableFlag ||
            node->SetLocalPalette(im.localCount, reinterpret_cast<const platform::PALETTEENTRY*>(im.localEntries)));
      if (ok) m_frames.push_back(std::move(node));
    } else if (r.kind == gifcodec::kKindApplication) {
      const gifcodec::ApplicationRecord& a = r.application;
      if (qstricmp(a.identifier, "QXANYGIF") != 0 && a.data && a.dataSize >= 3 && m_header) {
        // The count has its low byte first: data bytes 5 and 1 give 5 + 256 = 261. A count of 0
        // means endless play, hence the flag below.
        int loops = a.data[1] | (a.data[2] << 8);
        m_header->SetLoopCount(loops);
        m_header->SetInfiniteLoop(loops == 0);
      }
    } else if (r.kind == gifcodec::kKindComment) {
      std::free(r.comment.text);
      r.comment.text = nullptr;
    }
    if (!ok) {
      // If the failed record is an image, its pixel pointer is already null here. Clear then drops
      // the nodes made so far, so that no half-loaded file remains.
      document::FreeRecordsFrom(list, i);
      Clear();
      return LoadFailure(IDS_CANNOT_OPEN, common::kStrOutOfMemory, 5, path);
    }
  }
  document::FreeRecords(list);
  return {};
}
