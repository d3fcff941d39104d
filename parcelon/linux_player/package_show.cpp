/*
 * Builds the show's plan from a package's reader and layout. MakeShowPlan reads the animation into
 * a CGifSource and decodes the logo at once, but leaves the sound and the message as closures to
 * run later. These capture their data by value, so they do not depend on the arguments still
 * existing. A damaged animation fails the plan, while a bad logo or style picture is reported and
 * left out. OpenPackage supplies the reader, whose copies share one file descriptor.
 */
#include "parcelon/linux_player/package_show.h"

#include "parcelon/format/gif_frames.h"
#include "parcelon/linux_player/midi_output.h"
#include "parcelon/show/emf_renderer.h"
#include "parcelon/show/text_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace parcelon::linuxplayer {
namespace {

constexpr int kFastDelayMs = 100;  // what a delay of 0 or 1 hundredth is shown for, as in browsers

std::span<const uint8_t> Span(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void ColorsOf(const GifImage& image, uint32_t (&out)[256]) {
  for (int i = 0; i < 256; ++i) {
    const GifRgb& c = image.colors[size_t(i)];
    // Entries past the end of the table become opaque black, so a pixel index beyond a short table
    // still has a colour.
    out[i] = i < image.tableSize ? show::Argb(255, c.red, c.green, c.blue) : 0xFF000000u;
  }
}

// The result refers to the pixels of f and to colors without copying the pixels, so both must
// outlive it.
show::IndexedFrame Indexed(const GifFrame& f, const uint32_t (&colors)[256]) {
  const GifImage& im = f.image;
  show::IndexedFrame out;
  out.place = {im.left, im.top, im.width, im.height};
  // A pixel count that does not match the frame's extent gives null, since reading width × height
  // entries could run past the buffer.
  out.pixels = im.pixels.size() == size_t(im.width) * size_t(im.height) ? im.pixels.data() : nullptr;
  out.colors = colors;
  out.transparent = f.transparent ? im.transparentIndex : -1;
  out.disposal = f.disposal;
  return out;
}

// The canvas: the logical screen, or the first frame's extent when the screen is given as 0.
void CanvasOf(const GifScreen& screen, const GifFrame& first, int& w, int& h) {
  if (screen.screenWidth > 0 && screen.screenHeight > 0) w = screen.screenWidth, h = screen.screenHeight;
  else w = first.image.left + first.image.width, h = first.image.top + first.image.height;
}

// Decodes the animation's frames on demand from bytes it owns. Open first walks all frames without
// pixels to collect the delays; Decode then reads forward from m_next, so frames asked for in
// order need no rewinding.
class CGifSource : public show::IFrameSource {
 public:
  bool Open(std::string bytes) {
    m_bytes = std::move(bytes);
    if (!m_reader.Open(reinterpret_cast<const uint8_t*>(m_bytes.data()), m_bytes.size(), kAnimationLimits))
      return false;
    // Delays turn from hundredths of a second into milliseconds: 7 becomes 70, while 0 and 1
    // become 100.
    for (GifFrame frame; m_reader.Next(frame, false);)
      m_delays.push_back(frame.delay <= 1 ? kFastDelayMs : frame.delay * 10);
    if (m_delays.empty()) return false;
    m_reader.Rewind();
    GifFrame first;
    m_reader.Next(first, false);
    // Back to the start again after the look at the first frame, to agree with m_next = 0.
    m_reader.Rewind();
    CanvasOf(m_reader.Screen(), first, m_width, m_height);
    // Multiplied in 64 bits because two large sides would overflow an int; 4096 × 4096 is exactly
    // the limit and passes.
    return m_width > 0 && m_height > 0 && uint64_t(m_width) * uint64_t(m_height) <= kAnimationLimits.screenPixels;
  }
  int Count() const override { return int(m_delays.size()); }
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  std::vector<int> DelaysMs() const override { return m_delays; }
  bool Decode(int index, show::IndexedFrame& out) override {
    // The reader only goes forward, so an earlier frame means starting over: asking for 2 after 5
    // rewinds, skips frames 0 and 1 and decodes 2.
    if (index < m_next) m_reader.Rewind(), m_next = 0;
    GifFrame skipped;
    while (m_next < index && m_reader.Next(skipped, false)) ++m_next;
    // The control pass found this frame; a reading with pixels that does not is damage.
    // The control pass found this frame: a reading with pixels that does not, or pixels that
    // do not decode whole, are damage (shown as far as it goes, then reported).
    if (!m_reader.Next(m_current, true) || m_current.image.pixels.empty() || !m_current.complete) return false;
    m_next = index + 1;
    ColorsOf(m_current.image, m_colors);
    // out points into m_current and m_colors, so it is good only until the next Decode.
    out = Indexed(m_current, m_colors);
    return out.pixels != nullptr;
  }

 private:
  std::string m_bytes;
  CGifFrameReader m_reader;
  std::vector<int> m_delays;
  int m_width = 0, m_height = 0, m_next = 0;
  GifFrame m_current;
  uint32_t m_colors[256];
};

// The first frame of a small GIF (the logo, a style) as a browser shows it.
show::RasterImage FirstFrame(const std::string& bytes) {
  GifPicture picture;
  if (!ReadGifFrames(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture)) return {};
  int w, h;
  CanvasOf(picture, picture.frames.front(), w, h);
  show::CFrameCanvas canvas(w, h);
  uint32_t colors[256];
  ColorsOf(picture.frames.front().image, colors);
  canvas.ShowFrame(0, Indexed(picture.frames.front(), colors));
  return canvas.Canvas();
}

show::TextFont FontOf(const LOGFONTA& f) {
  show::TextFont font;
  font.height = std::clamp(f.lfHeight, -500, 500);
  // Weight 0 means "don't care" in a LOGFONT and becomes 400, the regular weight.
  font.weight = f.lfWeight == 0 ? 400 : std::clamp(f.lfWeight, 1, 1000);
  font.italic = f.lfItalic != 0;
  font.underline = f.lfUnderline != 0;
  font.strikeOut = f.lfStrikeOut != 0;
  return font;
}

show::MessagePlan MakeMessage(const PackageBytes& bytes, const PackageLayout& layout,
                              const std::function<void(const std::string&)>& report) {
  const PackageTrailer& t = layout.trailer;
  const std::string style = layout.style.Present() ? ReadBlock(bytes, layout.style) : std::string();
  int pw = 0, ph = 0;
  show::RasterImage gifPicture;
  // Only the picture's own size is found here; it is drawn further down, once the window's size is
  // settled.
  if (!style.empty() && t.styleKind == kKindEmf) {
    if (!show::EmfPictureSize(Span(style), pw, ph)) pw = ph = 0;
  } else if (!style.empty() && t.styleKind == kKindGif) {
    gifPicture = FirstFrame(style);
    pw = gifPicture.Width(), ph = gifPicture.Height();
  }
  show::MessagePlan plan;
  if (!t.defaultSize) plan.width = int(t.width), plan.height = int(t.height);
  else if (pw > 0 && ph > 0) plan.width = pw, plan.height = ph;
  else plan.width = plan.height = show::kDesignSide;
  if (!gifPicture.Empty()) {
    plan.look.picture = show::RasterImage(plan.width, plan.height);
    show::DrawScaled(plan.look.picture, plan.look.picture.Rect(), gifPicture);
  } else if (pw > 0) {
    // Reached only for an EMF whose size could be read, as a GIF that decoded took the branch
    // above.
    plan.look.picture = show::RasterImage(plan.width, plan.height);
    if (!show::RenderEmf(plan.look.picture, plan.look.picture.Rect(), Span(style)).valid) plan.look.picture = {};
  }
  // An empty block, a kind that is neither EMF nor GIF and a failed drawing all arrive here with
  // an empty picture.
  if (layout.style.Present() && plan.look.picture.Empty())
    report("the message box picture cannot be drawn; the message is shown on a plain box.");
  plan.look.text = show::DecodePackageText(ReadBlock(bytes, layout.message));
  plan.look.font = FontOf(t.font);
  plan.look.color = show::FromColorref(t.textColor);
  plan.look.textArea = show::TextAreaFor(Span(style), pw, ph, t.constants, plan.width, plan.height);
  return plan;
}

}  // namespace

text::Expected<show::ShowPlan, std::string> MakeShowPlan(const std::string& path, const PackageBytes& bytes,
                                                         const PackageLayout& layout,
                                                         const std::function<void(const std::string&)>& report) {
  auto frames = std::make_unique<CGifSource>();
  if (!frames->Open(ReadBlock(bytes, layout.gif)))
    return text::Unexpected(std::string("The animation in the package is damaged."));
  show::ShowPlan plan;
  plan.frames = std::move(frames);
  const PackageTrailer& t = layout.trailer;
  plan.passes = PlaysOf(t);
  plan.firstPosition = t.firstPosition;
  plan.lastPosition = t.lastPosition;
  if (layout.logo.Present()) {
    plan.logo = FirstFrame(ReadBlock(bytes, layout.logo));
    if (plan.logo.Empty()) report("the logo is damaged and is left out.");
  }
  if (layout.sound.Present()) {
    // Copied because layout is a reference that may be gone when the sound is opened.
    const BlockPlace place = layout.sound;
    if (t.soundKind == kKindWave) {
      plan.sound = [path, place] { return show::OpenWave(path, place.offset, place.size); };
    } else {
      plan.sound = [bytes, place]() -> show::SoundResult {
        // Checked before ReadBlock, so an oversized block is refused without being read.
        if (place.size > kMaxMidiBytes) return text::Unexpected(std::string("the MIDI file is too large"));
        return OpenMidi(ReadBlock(bytes, place));
      };
    }
  }
  if (layout.message.Present()) plan.message = [bytes, layout, report] { return MakeMessage(bytes, layout, report); };
  if (layout.url.Present()) plan.address = ReadBlock(bytes, layout.url);
  return plan;
}

PackageBytes OpenPackage(const std::string& path) {
  PackageBytes bytes;
  // O_CLOEXEC keeps the descriptor from passing to programs the player starts.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) close(fd);
    return bytes;
  }
  // Shared by the copies of readAt; the last one to go closes the descriptor.
  const auto file = std::shared_ptr<int>(new int(fd), [](int* p) {
    close(*p);
    delete p;
  });
  bytes.size = uint64_t(st.st_size);
  // pread takes its own offset and leaves the file position alone, so reads from different threads
  // do not disturb each other.
  bytes.readAt = [file](uint64_t offset, uint32_t length, char* out) {
    while (length > 0) {
      const ssize_t got = pread(*file, out, length, off_t(offset));
      if (got < 0 && errno == EINTR) continue;
      // 0 means the end of the file: a block that reaches past it fails, though out may be partly
      // filled by then.
      if (got <= 0) return false;
      // After a short read the rest is asked for: 600 bytes of 1000 leave 400 to read at offset +
      // 600.
      out += got, offset += uint64_t(got), length -= uint32_t(got);
    }
    return true;
  };
  return bytes;
}

}  // namespace parcelon::linuxplayer
