// Our LZW compressor against giflib's decoder: every reset rule and code size gives back
// the same indices, and the size asked for is the size written.
#include "libs/gifcodec/lzw_encoder.h"
#include "tests/support/lzw_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using gifcodec::LzwCompress;
using gifcodec::LzwOptions;
using gifcodec::LzwReset;

namespace {

struct Buffer {
  const char* name;
  int width, height;
  int kind;  // 0 flat, 1 random, 2 random runs, 3 gradient, 4 two stripes of
             // different noise, 5 noise that fills the dictionary, then long flat runs
};

std::vector<uint8_t> Make(const Buffer& b, int minCodeSize) {
  const int colors = 1 << minCodeSize;
  std::vector<uint8_t> px(size_t(b.width) * size_t(b.height), uint8_t(colors - 1));
  std::mt19937 rng(11);
  uint8_t run = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    if (b.kind == 1) px[i] = uint8_t(rng() % unsigned(colors));
    if (b.kind == 2) px[i] = (rng() % 6 == 0) ? (run = uint8_t(rng() % unsigned(colors))) : run;
    if (b.kind == 3) px[i] = uint8_t((i % size_t(b.width)) * size_t(colors) / size_t(b.width));
    if (b.kind == 4) px[i] = uint8_t(i < px.size() / 2 ? rng() % 2 : colors - 1 - int(rng() % 3));
    if (b.kind == 5) px[i] = uint8_t(i < px.size() / 4 ? rng() % unsigned(colors) : (i / 997) % size_t(colors));
  }
  return px;
}

const Buffer kBuffers[] = {
    {"one_pixel", 1, 1, 1}, {"flat", 300, 200, 0},    {"random", 256, 256, 1},      {"random_odd", 97, 131, 1},
    {"runs", 400, 300, 2},  {"gradient", 640, 48, 3}, {"two_stripes", 320, 240, 4}, {"noise_then_flat", 200, 400, 5},
};
const LzwReset kResets[] = {LzwReset::kWhenFull, LzwReset::kFrozen, LzwReset::kAdaptive, LzwReset::kEager};

}  // namespace

// Shorter strings weighed at each code: none (the longest match), one, a few, and any.
const int kLookaheads[] = {0, 1, 4, 5000};

TEST(LzwEncoder, EveryRuleAndCodeSizeRoundTripsThroughGiflib) {
  for (const Buffer& b : kBuffers) {
    for (int size = 2; size <= 8; ++size) {
      const std::vector<uint8_t> px = Make(b, size);
      for (LzwReset reset : kResets) {
        for (int lookahead : kLookaheads) {
          SCOPED_TRACE(std::string(b.name) + " code size " + std::to_string(size) + " rule " +
                       std::to_string(int(reset)) + " lookahead " + std::to_string(lookahead));
          LzwOptions options{size, reset, true};
          options.lookahead = lookahead;
          std::vector<uint8_t> code;
          const size_t bytes = LzwCompress(px.data(), px.size(), options, &code);
          EXPECT_EQ(bytes, code.size());
          EXPECT_EQ(LzwCompress(px.data(), px.size(), options, nullptr), bytes);
          EXPECT_TRUE(testsupport::DecodeWithGiflib(code, size, b.width, b.height) == px);
          std::vector<uint8_t> ours;
          EXPECT_TRUE(gifcodec::LzwDecode(code, size, px.size(), &ours) && ours == px);
        }
      }
    }
  }
}

// A shorter string is only weighed where the dictionary takes no more entries: the rules that
// clear when full write the same stream with or without lookahead.
TEST(LzwEncoder, LookaheadLeavesTheClearingRulesAlone) {
  for (const Buffer& b : kBuffers) {
    for (LzwReset reset : {LzwReset::kWhenFull, LzwReset::kEager}) {
      SCOPED_TRACE(std::string(b.name) + " rule " + std::to_string(int(reset)));
      const std::vector<uint8_t> px = Make(b, 8);
      LzwOptions options{8, reset, true};
      std::vector<uint8_t> greedy, weighed;
      LzwCompress(px.data(), px.size(), options, &greedy);
      options.lookahead = 8;
      LzwCompress(px.data(), px.size(), options, &weighed);
      EXPECT_EQ(greedy, weighed);
    }
  }
}

// In a full dictionary, a shorter string that lets the next code reach further makes the stream
// shorter on pictures with structure past the point where the dictionary filled.
TEST(LzwEncoder, LookaheadShortensStreamsOfAFullDictionary) {
  for (const Buffer& b : {Buffer{"runs", 400, 300, 2}, Buffer{"noise_then_flat", 200, 400, 5}}) {
    for (LzwReset reset : {LzwReset::kFrozen, LzwReset::kAdaptive}) {
      SCOPED_TRACE(std::string(b.name) + " rule " + std::to_string(int(reset)));
      const std::vector<uint8_t> px = Make(b, 4);
      LzwOptions options{4, reset, true};
      const size_t greedy = LzwCompress(px.data(), px.size(), options, nullptr);
      options.lookahead = 1;
      const size_t one = LzwCompress(px.data(), px.size(), options, nullptr);
      options.lookahead = 8;
      const size_t eight = LzwCompress(px.data(), px.size(), options, nullptr);
      EXPECT_LT(one, greedy);
      EXPECT_LE(eight, one);
    }
  }
}

// Random bytes make one code per pixel or so: lengths around the point where the 12-bit
// dictionary fills (4095 and 4096 codes) go through the last-entry and clear cases.
TEST(LzwEncoder, LengthsAroundAFullDictionaryRoundTrip) {
  std::mt19937 rng(3);
  std::vector<uint8_t> noise(4400);
  for (auto& p : noise) p = uint8_t(rng());
  for (size_t count = 3820; count <= 4400; count += 3) {
    for (LzwReset reset : kResets) {
      SCOPED_TRACE(std::to_string(count) + " pixels, rule " + std::to_string(int(reset)));
      std::vector<uint8_t> px(noise.begin(), noise.begin() + ptrdiff_t(count));
      std::vector<uint8_t> code;
      LzwCompress(px.data(), px.size(), LzwOptions{8, reset, true}, &code);
      ASSERT_TRUE(testsupport::DecodeWithGiflib(code, 8, int(count), 1) == px);
    }
  }
}

TEST(LzwEncoder, SmallestCodeSizeAndFileBytes) {
  struct Case {
    int highest, bits;
  };
  for (const Case c : {Case{0, 2}, Case{1, 2}, Case{3, 2}, Case{4, 3}, Case{15, 4}, Case{16, 5}, Case{255, 8}})
    EXPECT_EQ(gifcodec::MinCodeSizeFor(c.highest), c.bits) << c.highest;
  // code size byte + data + one length byte per 255 + terminator
  EXPECT_EQ(gifcodec::LzwFileBytes(1), 4u);
  EXPECT_EQ(gifcodec::LzwFileBytes(255), 258u);
  EXPECT_EQ(gifcodec::LzwFileBytes(256), 260u);
}

// Pixels with another allowed index: every decoded pixel is one of its two, and where the
// other one continues the runs the stream is shorter.
TEST(LzwEncoder, AlternativeIndicesDecodeToOneOfTheTwoAndShortenRuns) {
  std::mt19937 rng(5);
  std::vector<uint8_t> px(320 * 200), alt(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    const uint8_t run = uint8_t((i / 37) % 4);
    const bool dontCare = rng() % 5 == 0;
    px[i] = dontCare ? 7 : run;  // a stray index that breaks the runs
    alt[i] = dontCare ? run : px[i];
  }
  for (LzwReset reset : kResets) {
    for (int lookahead : kLookaheads) {
      SCOPED_TRACE(std::to_string(int(reset)) + " lookahead " + std::to_string(lookahead));
      LzwOptions plain{3, reset, true};
      plain.lookahead = lookahead;
      LzwOptions choosing = plain;
      choosing.alternative = alt.data();
      std::vector<uint8_t> code;
      const size_t bytes = LzwCompress(px.data(), px.size(), choosing, &code);
      EXPECT_EQ(LzwCompress(px.data(), px.size(), choosing, nullptr), bytes);
      EXPECT_LT(bytes, LzwCompress(px.data(), px.size(), plain, nullptr));
      const std::vector<uint8_t> decoded = testsupport::DecodeWithGiflib(code, 3, 320, 200);
      ASSERT_EQ(decoded.size(), px.size());
      for (size_t i = 0; i < px.size(); ++i) ASSERT_TRUE(decoded[i] == px[i] || decoded[i] == alt[i]) << i;
    }
  }
}

// A trial may stop early: past giveUpAbove bytes (with or without output), or once it falls
// behind the pace of a better stream. A stream that keeps up is written whole, and its pace
// marks the bits written every `step` pixels. Both with the clear-when-full rule and with a
// frozen dictionary weighing shorter strings.
TEST(LzwEncoder, TrialsGiveUpPastTheLimitOrBehindThePace) {
  const std::vector<uint8_t> noisy = Make({"random", 256, 256, 1}, 8);
  const std::vector<uint8_t> runs = Make({"runs", 256, 256, 2}, 8);
  for (const auto& [reset, lookahead] : {std::pair{LzwReset::kWhenFull, 0}, std::pair{LzwReset::kFrozen, 8}}) {
    SCOPED_TRACE("rule " + std::to_string(int(reset)) + " lookahead " + std::to_string(lookahead));
    LzwOptions plain{8, reset, true};
    plain.lookahead = lookahead;
    const size_t full = LzwCompress(noisy.data(), noisy.size(), plain, nullptr);

    LzwOptions limited = plain;
    limited.giveUpAbove = full / 2;
    std::vector<uint8_t> code;
    EXPECT_GT(LzwCompress(noisy.data(), noisy.size(), limited, &code), full / 2);
    EXPECT_LT(code.size(), full * 3 / 4);  // it stopped, not went on to the end
    limited.giveUpAbove = full;
    code.clear();
    EXPECT_EQ(LzwCompress(noisy.data(), noisy.size(), limited, &code), full);
    EXPECT_TRUE(testsupport::DecodeWithGiflib(code, 8, 256, 256) == noisy);

    gifcodec::LzwPace leader{4096, {}};
    LzwOptions lead = plain;
    lead.progress = &leader;
    const size_t runBytes = LzwCompress(runs.data(), runs.size(), lead, nullptr);
    ASSERT_EQ(leader.bits.size(),
              runs.size() / 4096 - 1);  // no mark at the first or past the last pixel
    EXPECT_LT(leader.bits.front(), leader.bits.back());
    EXPECT_LE(leader.bits.back(), runBytes * 8);

    struct Case {
      const std::vector<uint8_t>* pixels;
      size_t from;  // the first mark compared
      bool keepsUp;
    };
    for (const Case c :
         {Case{&noisy, 0, false}, Case{&noisy, 8, false}, Case{&runs, 0, true}, Case{&noisy, 100, true}}) {
      SCOPED_TRACE(c.from);
      LzwOptions follow = plain;
      follow.keepUpWith = &leader;
      follow.paceMargin = 20;
      follow.paceFrom = c.from;
      const size_t bytes = LzwCompress(c.pixels->data(), c.pixels->size(), follow, nullptr);
      EXPECT_EQ(bytes, c.keepsUp ? LzwCompress(c.pixels->data(), c.pixels->size(), plain, nullptr) : SIZE_MAX);
    }
  }
}

// Remapping the indices of a written stream keeps every code's width: the identity gives the
// same bytes, a reversal of the indices the same size, and giflib decodes the reversed
// pixels; the indices the stream holds are reported.
TEST(LzwEncoder, RemappedIndicesKeepTheSizeAndDecode) {
  for (const Buffer& b : kBuffers) {
    for (int size : {2, 5, 8}) {
      const std::vector<uint8_t> px = Make(b, size);
      for (LzwReset reset : kResets) {
        SCOPED_TRACE(std::string(b.name) + " code size " + std::to_string(size) + " rule " +
                     std::to_string(int(reset)));
        LzwOptions options{size, reset, true};
        options.lookahead = 1;
        std::vector<uint8_t> code;
        LzwCompress(px.data(), px.size(), options, &code);
        uint8_t identity[256], reversed[256];
        for (int i = 0; i < 256; ++i) {
          identity[i] = uint8_t(i);
          reversed[i] = uint8_t(i < (1 << size) ? (1 << size) - 1 - i : i);
        }
        std::vector<uint8_t> same, other;
        bool used[256] = {};
        ASSERT_TRUE(gifcodec::LzwRemapIndices(code, size, identity, &same, used));
        EXPECT_EQ(same, code);
        for (int i = 0; i < 256; ++i)
          EXPECT_EQ(used[i], std::find(px.begin(), px.end(), uint8_t(i)) != px.end()) << "index " << i;
        ASSERT_TRUE(gifcodec::LzwRemapIndices(code, size, reversed, &other));
        EXPECT_EQ(other.size(), code.size());
        std::vector<uint8_t> expected = px;
        for (uint8_t& p : expected) p = reversed[p];
        EXPECT_TRUE(testsupport::DecodeWithGiflib(other, size, b.width, b.height) == expected);
      }
    }
  }
  // A stream cut before its end code is refused.
  const std::vector<uint8_t> px(100, 1);
  std::vector<uint8_t> code;
  LzwCompress(px.data(), px.size(), LzwOptions{2, LzwReset::kWhenFull, true}, &code);
  code.pop_back();
  EXPECT_FALSE(gifcodec::LzwRemapIndices(code, 2, nullptr, nullptr));
}

// Lossy coding over a noisy gradient of 64 grey levels with a transparent index sprinkled in:
// every pixel decodes (by giflib and by our own decoder) to a colour within the bound of its
// own, transparent exactly where the input is (never another pixel), and the stream is
// shorter the larger the bound. Bound 0 writes the lossless stream. Given what each pixel is
// to show and what lies beneath (a grey ramp, nothing in its top rows), the comparison is of
// what shows: within the bound, and nothing only where nothing is to show.
TEST(LzwEncoder, LossyPixelsStayWithinTheBoundAndKeepTransparency) {
  constexpr int kTransparent = 63, kWidth = 300, kHeight = 200;
  std::mt19937 rng(7);
  std::vector<uint8_t> px(size_t(kWidth) * kHeight);
  for (size_t i = 0; i < px.size(); ++i) {
    const int level = int(i % kWidth) * 62 / kWidth + int(rng() % 3) - 1;
    px[i] = rng() % 9 == 0 ? kTransparent : uint8_t(std::clamp(level, 0, 62));
  }
  std::vector<uint8_t> rgb(3 * 64);
  for (int i = 0; i < 64; ++i) rgb[size_t(3 * i)] = rgb[size_t(3 * i + 1)] = rgb[size_t(3 * i + 2)] = uint8_t(i * 4);
  const auto grey = [](int level) { return 0xFF000000u | uint32_t(level) * 0x010101u; };
  std::vector<uint32_t> target(px.size()), beneath(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    beneath[i] = i < size_t(kWidth) * 20 ? 0u : grey(int(i % kWidth) * 248 / kWidth);
    target[i] = px[i] == kTransparent ? beneath[i] : grey(px[i] * 4);
  }
  for (const bool shown : {false, true}) {
    for (LzwReset reset : kResets) {
      LzwOptions plain{6, reset, true};
      std::vector<uint8_t> lossless;
      LzwCompress(px.data(), px.size(), plain, &lossless);
      size_t previous = lossless.size();
      for (int bound : {0, 48, 200, 800}) {
        SCOPED_TRACE(std::string(shown ? "shown" : "own colours") + " rule " + std::to_string(int(reset)) + " bound " +
                     std::to_string(bound));
        gifcodec::LzwLossy lossy{rgb.data(), kTransparent, bound};
        if (shown) {
          lossy.target = target.data();
          lossy.beneath = beneath.data();
        }
        LzwOptions options = plain;
        options.lossy = &lossy;
        std::vector<uint8_t> code;
        const size_t bytes = LzwCompress(px.data(), px.size(), options, &code);
        EXPECT_EQ(bytes, code.size());
        EXPECT_EQ(LzwCompress(px.data(), px.size(), options, nullptr), bytes);
        if (bound == 0) {
          EXPECT_EQ(code, lossless);
          continue;
        }
        EXPECT_LT(bytes, previous);
        previous = bytes;
        const std::vector<uint8_t> decoded = testsupport::DecodeWithGiflib(code, 6, kWidth, kHeight);
        std::vector<uint8_t> ours;
        ASSERT_TRUE(gifcodec::LzwDecode(code, 6, px.size(), &ours));
        ASSERT_TRUE(decoded == ours);
        for (size_t i = 0; i < px.size(); ++i) {
          if (!shown) {
            ASSERT_EQ(decoded[i] == kTransparent, px[i] == kTransparent) << i;
          }
          const uint32_t want = shown ? target[i] : grey(px[i] * 4);
          const uint32_t got = decoded[i] == kTransparent ? (shown ? beneath[i] : 0u) : grey(decoded[i] * 4);
          if (!shown && px[i] == kTransparent) continue;
          ASSERT_EQ(got >> 24, want >> 24) << i;
          const int d = int(got & 0xFF) - int(want & 0xFF);
          ASSERT_LE(3 * d * d, bound) << i;
        }
      }
    }
  }
}
