// Frames read from PNG files for insertion: several at once, each mapped to the global palette
// or given its own; a GIF among them refused; a PNG with no opaque pixel still a frame.
#include "quillet/optimize/frame_import.h"

#include "quillet/document/gif_node.h"
#include "tests/optimize/engine_fixture.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// 0xRRGGBBAA pixels, one row.
QString WritePngRow(const QString& path, const std::vector<uint32_t>& rgba) {
  std::vector<uint8_t> bytes;
  for (uint32_t p : rgba) {
    // Shifting from 24 down to 0 puts the bytes in the order red, green, blue, alpha on any host:
    // 0x10203000 becomes 10 20 30 00.
    for (int shift : {24, 16, 8, 0}) bytes.push_back(uint8_t(p >> shift));
  }
  // The image is one row high with four channels, so the stride is the pixel count times 4.
  stbi_write_png(path.toUtf8().constData(), int(rgba.size()), 1, 4, bytes.data(), int(rgba.size()) * 4);
  return path;
}

// Alpha is fixed at 0xFF because a palette entry carries none here. Entry 1 of DistinctColors is
// (37, 11, 254) and packs to 0x250BFEFF.
uint32_t Opaque(const platform::PALETTEENTRY& e) {
  return uint32_t(e.peRed) << 24 | uint32_t(e.peGreen) << 16 | uint32_t(e.peBlue) << 8 | 0xFF;
}

// What a test compares of each inserted frame. The defaulted equality lets a whole vector of
// expected frames be checked at once.
struct Node {
  std::vector<int> pixels;
  int transparent;
  bool local;
  bool operator==(const Node&) const = default;
};

TEST(FrameImport, PngFilesBecomeOneFrameEach) {
  QTemporaryDir dir;
  auto doc = testopt::MakeDoc(4, 4, 4);
  const auto colors = testopt::DistinctColors(4);
  const QString a = WritePngRow(dir.filePath("a.png"), {Opaque(colors[1]), Opaque(colors[3])});
  const QString b = WritePngRow(dir.filePath("b.png"), {0x00000000, Opaque(colors[2]), Opaque(colors[2])});
  // Both pixels have alpha 0 although their colours differ, so both must end up on the single
  // transparent index.
  const QString clear = WritePngRow(dir.filePath("clear.png"), {0x10203000, 0x00000000});
  struct {
    const char* name;
    QStringList files;
    optimize::PngColors colors;
    std::vector<Node> nodes;
  } const cases[] = {
      // Entry 0 is the one no opaque pixel takes: it becomes b's transparent index.
      {"global", {a, b}, optimize::PngColors::kGlobal, {{{1, 3}, -1, false}, {{0, 2, 2}, 0, false}}},
      {"nothing opaque, local", {clear}, optimize::PngColors::kLocal, {{{0, 0}, 0, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // MakeDoc took its global palette from the same DistinctColors sequence, so a PNG pixel of
    // colors[3] is expected back as index 3.
    const auto nodes = optimize::ReadFramesToInsert(*doc, c.files, c.colors);
    ASSERT_TRUE(nodes) << nodes.error().toStdString();
    std::vector<Node> got;
    for (const auto& n : *nodes) {
      // The pixels come as a bare pointer, so the size has to be fetched first to know where the
      // copy ends.
      int w = 0, h = 0;
      n->GetSize(w, h);
      got.push_back({std::vector<int>(n->GetPixels(), n->GetPixels() + w * h), n->GetTransparentIndex(),
                     n->GetLocalPalette() != nullptr});
    }
    EXPECT_EQ(got, c.nodes);
  }
}

TEST(FrameImport, AGifAmongPngFilesIsRefused) {
  QTemporaryDir dir;
  auto doc = testopt::MakeDoc(4, 4, 4);
  testopt::AddFrame(*doc, 4, 4, std::vector<uint8_t>(16, 1));
  const QString gif = dir.filePath("one.gif");
  doc->SetQuietSave(true);
  ASSERT_TRUE(doc->OnSaveDocument(gif, {}).ok);
  const QString png = WritePngRow(dir.filePath("a.png"), {0xFFFFFFFF});
  // The PNG comes first and is valid, yet the whole call fails; no partial list of frames is
  // returned.
  const auto refused = optimize::ReadFramesToInsert(*doc, {png, gif}, optimize::PngColors::kGlobal);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().contains(QLatin1String("a GIF is inserted on its own")));
  // The same GIF alone is accepted, which shows that the refusal above came from the mix and not
  // from the file.
  const auto nodes = optimize::ReadFramesToInsert(*doc, {gif}, optimize::PngColors::kGlobal);
  ASSERT_TRUE(nodes) << nodes.error().toStdString();
  EXPECT_EQ(nodes->size(), 1u);
}

}  // namespace
