// The embedded faces as the message record asks for them, the reading of package texts, and
// our own MIDI synthesiser and the WAVE source.
#include "parcelon/show/midi_synth.h"
#include "parcelon/show/sample_source.h"
#include "parcelon/show/text_codec.h"
#include "parcelon/show/text_render.h"
#include "tests/parcelon/player/player_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
      {"Привет", "Привет"},                     // UTF-8 as written on Linux
      {"\xcf\xf0\xe8\xe2\xe5\xf2", "Привет"},   // the same in Windows-1251
      {"\xa8\xb8 \xb9 \x96 \x80", "Ёё № – Ђ"},  // 1251's letters and signs above 0x7F
      {"plain ASCII", "plain ASCII"},
      {"\xc3\x28", "Г("},  // broken UTF-8: 1251
  };
  for (const auto& [bytes, text] : rows) EXPECT_EQ(EncodeUtf8(DecodePackageText(bytes)), text) << text;
}

TEST(MidiSynth, PlaysTheNotesForTheirTime) {
  const QByteArray midi = parceltest::ShortMidi();  // note 60 for half a second at 120 bpm
  SoundResult opened = OpenMidiSynth(midi.toStdString());
  ASSERT_TRUE(opened) << opened.error();
  const std::unique_ptr<ISampleSource> sound = std::move(*opened);
  EXPECT_EQ(sound->Format(), (PcmFormat{44100, 2, SampleType::Int16}));
  std::vector<int16_t> samples;
  std::vector<uint8_t> chunk(4096);
  for (size_t n; (n = sound->Read(chunk.data(), chunk.size())) > 0;)
    samples.insert(samples.end(), reinterpret_cast<int16_t*>(chunk.data()),
                   reinterpret_cast<int16_t*>(chunk.data() + n));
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
    const SoundResult refusal = OpenMidiSynth(bytes);
    ASSERT_FALSE(refusal) << name;
    EXPECT_FALSE(refusal.error().empty()) << name;
  }
}

// IMA ADPCM WAVE files play as 16-bit PCM: each block starts from its stored samples and
// every 4-bit code moves by the step of the standard table.
TEST(WaveSource, ImaAdpcmIsDecodedBlockByBlock) {
  using parceltest::Le32;
  using parceltest::U16;
  // Stereo, 8 kHz, blocks of 16 bytes: 4-byte headers (left 1000, right -1000, step index 0),
  // then 4 bytes of codes each: left all 7 (up), right all 15 (down): 9 frames a block.
  const QByteArray fmt = U16(0x11) + U16(2) + Le32(8000) + Le32(8000 * 16 / 9) + U16(16) + U16(4) + U16(2) + U16(9);
  const QByteArray block = QByteArray::fromHex(
      "e8030000"
      "18fc0000"
      "77777777"
      "ffffffff");
  const QByteArray body = QByteArray("WAVE") + "fmt " + Le32(uint32_t(fmt.size())) + fmt + "data" +
                          Le32(uint32_t(block.size() * 2)) + block + block;
  const QByteArray wave = QByteArray("RIFF") + Le32(uint32_t(body.size())) + body;
  QTemporaryDir dir;
  const QString path = dir.path() + "/in.pkg";
  ASSERT_TRUE(parceltest::WriteBytes(path, QByteArray(100, 'x') + wave));  // inside a larger file, as in a package
  SoundResult opened = OpenWave(path.toStdString(), 100, uint64_t(wave.size()));
  ASSERT_TRUE(opened) << opened.error();
  const std::unique_ptr<ISampleSource> sound = std::move(*opened);
  EXPECT_EQ(sound->Format(), (PcmFormat{8000, 2, SampleType::Int16}));
  std::vector<int16_t> pcm(64);
  const size_t got = sound->Read(reinterpret_cast<uint8_t*>(pcm.data()), pcm.size() * 2);
  ASSERT_EQ(got, 2u * 9 * 2 * 2);  // two blocks of 9 stereo frames
  pcm.resize(got / 2);
  EXPECT_EQ(pcm[0], 1000);
  EXPECT_EQ(pcm[1], -1000);
  EXPECT_EQ(pcm[2], 1011);  // step 7: 7/8 + 7/4 + 7/2 + 7, in whole steps 0 + 1 + 3 + 7
  EXPECT_EQ(pcm[3], -1011);
  for (size_t f = 2; f < 9; ++f) {
    EXPECT_GT(pcm[f * 2], pcm[(f - 1) * 2]);
    EXPECT_LT(pcm[f * 2 + 1], pcm[(f - 1) * 2 + 1]);
  }
  EXPECT_EQ(pcm[18], 1000);  // the second block starts again from its header
  EXPECT_EQ(sound->Read(reinterpret_cast<uint8_t*>(pcm.data()), 4), 0u);
}
