// The embedded faces as the message record asks for them, the reading of package texts, and
// our own MIDI synthesiser.
#include "parcelon/show/midi_synth.h"
#include "parcelon/show/text_codec.h"
#include "parcelon/show/text_render.h"
#include "tests/parcelon/player/player_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace parcelon::show;

namespace {

constexpr uint32_t kInk = 0xFF000000u;

// The inked box and the ink (sum of coverage) of `text` drawn at baseline y = 40.
struct Drawn {
  IntRect box;
  double ink = 0;
  RasterImage image;
};

Drawn Draw(const TextFont& font, const std::u32string& text) {
  Drawn d;
  d.image = RasterImage(300, 60);
  CTextFace(font).DrawLine(d.image, {10, 40}, text, kInk, d.image.Rect());
  int l = 300, t = 60, r = -1, b = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 300; ++x)
      if (const uint32_t a = AlphaOf(d.image.Pixel(x, y))) {
        d.ink += a / 255.0;
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
      }
  if (r >= 0) d.box = {l, t, r - l + 1, b - t + 1};
  return d;
}

}  // namespace

TEST(TextFaces, TheRecordsHeightWeightItalicAndUnderlineShow) {
  const std::u32string text = DecodeUtf8("Привет, Hello");
  TextFont regular;
  regular.height = -20;  // a character (em) height of 20 pixels
  const Drawn plain = Draw(regular, text);
  // Capitals of Liberation Sans are 0.69 em high: 14 pixels at an em of 20.
  EXPECT_NEAR(40 - plain.box.top, 14, 1.5);

  TextFont cell = regular;
  cell.height = 23;  // a cell height: ascent plus descent, 1.117 em for this face
  EXPECT_NEAR(CTextFace(cell).EmPixels(), 20.6, 0.1);

  TextFont bold = regular;
  bold.weight = 700;
  const Drawn heavy = Draw(bold, text);
  EXPECT_GT(heavy.box.width, plain.box.width);
  EXPECT_GT(heavy.ink, plain.ink * 1.25);

  TextFont italic = regular;
  italic.italic = true;
  const Drawn slanted = Draw(italic, text);
  EXPECT_NEAR(slanted.ink, plain.ink, plain.ink * 0.05);  // the same letters, moved
  EXPECT_GT(slanted.box.Right(), plain.box.Right() + 1);  // tops lean right
  EXPECT_NE(slanted.image, plain.image);

  TextFont underlined = regular;
  underlined.underline = true;
  const Drawn under = Draw(underlined, text);
  EXPECT_GT(under.box.Bottom(), 40);  // a bar below the baseline...
  int barRow = 0;
  for (int y = 41; y < 46; ++y) {
    int covered = 0;
    for (int x = plain.box.left; x < plain.box.Right(); ++x) covered += AlphaOf(under.image.Pixel(x, y)) > 128;
    barRow = std::max(barRow, covered);
  }
  EXPECT_GT(barRow, plain.box.width * 9 / 10);  // ...under the whole line
}

TEST(TextFaces, AMessageWrapsAndShrinksIntoItsBox) {
  TextFont font;
  font.height = -20;
  const std::u32string text = DecodeUtf8("Поздравляем с праздником! Пусть этот год принесёт много радости.");
  const struct {
    IntRect box;
    bool shrinks;
  } rows[] = {{{0, 0, 400, 100}, false}, {{0, 0, 200, 200}, false}, {{0, 0, 120, 60}, true}, {{0, 0, 60, 30}, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.box.width * 1000 + row.box.height);
    RasterImage image(row.box.width, row.box.height);
    const TextLayout layout = DrawTextInBox(image, row.box, text, font, 1.0, kInk);
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layout.emPixels < 20, row.shrinks);
    CTextFace face(font);
    face.SetEmPixels(layout.emPixels);
    for (const std::u32string& line : layout.lines) EXPECT_LE(face.Advance(line), row.box.width);
    EXPECT_LE(layout.lines.size() * face.LineHeight(), row.box.height + 0.01);
  }
}

TEST(PackageText, Utf8WhenValidElseWindows1251) {
  const std::pair<std::string, std::string> rows[] = {
      {"Привет", "Привет"},                                      // UTF-8 as written on Linux
      {"\xcf\xf0\xe8\xe2\xe5\xf2", "Привет"},                    // the same in Windows-1251
      {"\xa8\xb8 \xb9 \x96 \x80", "Ёё № – Ђ"},                   // 1251's letters and signs above 0x7F
      {"plain ASCII", "plain ASCII"},
      {"\xc3\x28", "Г("},                                        // broken UTF-8: 1251
  };
  for (const auto& [bytes, text] : rows) EXPECT_EQ(EncodeUtf8(DecodePackageText(bytes)), text) << text;
}

TEST(MidiSynth, PlaysTheNotesForTheirTime) {
  const QByteArray midi = parceltest::ShortMidi();  // note 60 for half a second at 120 bpm
  std::string why;
  auto sound = OpenMidiSynth(midi.toStdString(), &why);
  ASSERT_TRUE(sound) << why;
  EXPECT_EQ(sound->Format(), (PcmFormat{44100, 2, SampleType::Int16}));
  std::vector<int16_t> samples;
  std::vector<uint8_t> chunk(4096);
  for (size_t n; (n = sound->Read(chunk.data(), chunk.size())) > 0;)
    samples.insert(samples.end(), reinterpret_cast<int16_t*>(chunk.data()), reinterpret_cast<int16_t*>(chunk.data() + n));
  const double seconds = samples.size() / 2.0 / 44100;
  EXPECT_NEAR(seconds, 0.5 + 0.5, 0.05);  // the note, then the tail that lets it ring out
  // Loud while the note sounds, near silence at the end; the pitch is middle C (261.6 Hz):
  // count the rising zero crossings over the first 0.4 s.
  double loud = 0;
  int crossings = 0;
  const size_t noteFrames = size_t(0.4 * 44100);
  for (size_t i = 1; i < noteFrames; ++i) {
    loud = std::max(loud, std::abs(double(samples[i * 2])));
    crossings += samples[(i - 1) * 2] < 0 && samples[i * 2] >= 0;
  }
  EXPECT_GT(loud, 3000);
  EXPECT_NEAR(crossings / 0.4, 261.6, 15);
  EXPECT_LT(std::abs(samples[samples.size() - 2]), 200);

  const std::pair<const char*, std::string> refused[] = {
      {"not MIDI", "RIFF....WAVE"},
      {"no notes", std::string("MThd\0\0\0\6\0\0\0\1\1\xe0MTrk\0\0\0\4\0\xff\x2f\0", 26)},
  };
  for (const auto& [name, bytes] : refused) {
    why.clear();
    EXPECT_FALSE(OpenMidiSynth(bytes, &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
}
