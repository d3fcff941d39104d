/*
 * Exercises two ways of drawing: rows of pixels painted directly into a rectangle of a QPainter,
 * and tiled work queued for an owner and run later. A direct session goes from init through its
 * data calls to end, after which the handle is refused. Queued work is run by d32IsInQueue or
 * RunQueuedTiles: a tile is prepared, then drawn, and a closing step ends the pass. The owner's
 * address is the key for finding and dropping its work.
 */
#include "libs/imaging/display.h"
#include "libs/imaging/cpalette.h"
#include "libs/imaging/display_queue.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

TEST(Display, ShowsRgbAndIndexedRowsIntoTheRectangle) {
  QImage target(6, 4, QImage::Format_RGB32);
  target.fill(Qt::white);
  QPainter dc(&target);
  // 2 × 3 rectangle at (1, 1); rows given 8 bytes apart (2 padding bytes), in two calls.
  const uint8_t rows[3][8] = {{255, 0, 0, 0, 255, 0, 9, 9}, {0, 0, 255, 1, 2, 3, 9, 9}, {7, 7, 7, 8, 8, 8, 9, 9}};
  HDISP32 h = 0;
  // The bounds are left, top, right, bottom with the last two exclusive: 1, 1, 3, 4 covers columns
  // 1 to 2 and rows 1 to 3.
  ASSERT_TRUE(disp32ShowInit(&h, &dc, 24, 1, 1, 3, 4, nullptr, 0, 0));
  // Fills rows 1 and 2. The next call passes the same zeros yet lands on row 3, so the session
  // itself keeps count of the rows shown.
  ASSERT_TRUE(disp32ShowData(h, rows[0], 0, 0, 2, 8));
  // The array ends after rows[2], so the five rows must be clipped to one before they are read,
  // not just before they are painted.
  ASSERT_TRUE(disp32ShowData(h, rows[2], 0, 0, 5, 8));  // more rows than room: clipped
  EXPECT_FALSE(disp32ShowData(h, rows[0], 0, 0, 1, 5)) << "row shorter than the rectangle";
  ASSERT_TRUE(disp32ShowEnd(h));
  EXPECT_FALSE(disp32ShowEnd(h));

  platform::CPalette pal;
  pal.CreatePalette({{10, 20, 30, 0}, {40, 50, 60, 0}});
  const uint8_t idx[2] = {1, 0};
  ASSERT_FALSE(disp32ShowInit(&h, &dc, 8, 4, 0, 6, 1, nullptr, 0, 0)) << "8 bits need a palette";
  // Index 1 lands at x = 4 and index 0 at x = 5, so swapped palette entries or columns would show
  // in the pixel checks.
  ASSERT_TRUE(disp32ShowInit(&h, &dc, 8, 4, 0, 6, 1, &pal, 0, 0));
  ASSERT_TRUE(disp32ShowData(h, idx, 0, 0, 1, 2));
  disp32ShowEnd(h);
  dc.end();

  EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(2, 1), qRgb(0, 255, 0));
  EXPECT_EQ(target.pixel(2, 2), qRgb(1, 2, 3));
  EXPECT_EQ(target.pixel(1, 3), qRgb(7, 7, 7));
  EXPECT_EQ(target.pixel(3, 1), qRgb(255, 255, 255)) << "drew outside the rectangle";
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(4, 0), qRgb(40, 50, 60));
  EXPECT_EQ(target.pixel(5, 0), qRgb(10, 20, 30));

  DISP32DEVINFO info;
  ASSERT_TRUE(disp32GetDevInfo(&info));
  EXPECT_GE(info.displayClass, 4u);
}

namespace {

struct Recorder {
  std::vector<std::pair<int, PixelBox>> calls;
  // Both limits count from 1, so the default -1 never matches.
  int dropAfterDraws = -1;  // d32DeleteQueue from inside the n-th draw
  int failPrepare = -1;     // the n-th prepare answers 0
  int draws = 0;
  int prepares = 0;
};

int Callback(int code, int, const PixelBox* tile, void* user) {
  // The user pointer is the recorder, which the tests also pass as the queue's key; that is why
  // the drop below can name it.
  auto* r = static_cast<Recorder*>(user);
  r->calls.push_back({code, *tile});
  if (code == kD32Prepare) return ++r->prepares == r->failPrepare ? 0 : 1;
  if (code == kD32Draw && ++r->draws == r->dropAfterDraws) {
    // Removes the work that is running right now, so the queue must cope with its current entry
    // vanishing inside the callback.
    d32DeleteQueue(r);
    return 0;
  }
  return 1;
}

int CountCode(const Recorder& r, int code) {
  int n = 0;
  for (const auto& c : r.calls) n += c.first == code;
  return n;
}

}  // namespace

TEST(DisplayQueue, TilesCoverOnlyTheAreaOnTheGrid) {
  Recorder rec;
  const D32REQUEST rq{1, &Callback, &rec, 128, 128};
  const PixelBox area{100, 120, 300, 140};
  ASSERT_TRUE(d32AddQueue(&rec, &area, 0, 0, 1, 0, &rq));
  // With 1 the call runs the waiting work before it returns, and still answers true because there
  // was work when it was asked.
  EXPECT_TRUE(d32IsInQueue(&rec, 1));
  std::vector<PixelBox> drawn;
  for (const auto& c : rec.calls)
    if (c.first == kD32Draw) drawn.push_back(c.second);
  // Tiles are cut at multiples of 128 counted from 0, not from the area's corner: 100 to 300
  // splits at 128 and 256, 120 to 140 at 128, which gives 3 × 2 tiles, row by row.
  const std::vector<PixelBox> want = {{100, 120, 128, 128}, {128, 120, 256, 128}, {256, 120, 300, 128},
                                      {100, 128, 128, 140}, {128, 128, 256, 140}, {256, 128, 300, 140}};
  EXPECT_EQ(drawn, want);
  EXPECT_EQ(CountCode(rec, kD32Prepare), 6);
  ASSERT_FALSE(rec.calls.empty());
  EXPECT_EQ(rec.calls.back().first, kD32PassDone);
  EXPECT_FALSE(d32IsInQueue(&rec, 1)) << "the work ran already";
}

TEST(DisplayQueue, FailuresAndDropping) {
  Recorder rec;
  rec.failPrepare = 1;
  rec.dropAfterDraws = 2;
  const D32REQUEST rq{1, &Callback, &rec, 10, 10};
  const PixelBox area{0, 0, 40, 10};
  ASSERT_TRUE(d32AddQueue(&rec, &area, 0, 0, 1, 0, &rq));
  // A second request for the same owner: the drop during the first must take it along, or its
  // tiles would add draws and a closing call.
  ASSERT_TRUE(d32AddQueue(&rec, &area, 0, 0, 1, 0, &rq));
  d32IsInQueue(&rec, 1);
  // Tile 1: prepare failed, no draw; tiles 2 and 3 drawn, the second dropped everything.
  EXPECT_EQ(CountCode(rec, kD32Draw), 2);
  EXPECT_EQ(CountCode(rec, kD32PassDone), 0);

  Recorder gone;
  // Key and callback data are separate here: the work is filed under `gone`, though its callback
  // would record into `rec`.
  ASSERT_TRUE(d32AddQueue(&gone, &area, 0, 0, 1, 0, &rq));
  d32IsInQueue(&gone, 0);
  EXPECT_FALSE(d32IsInQueue(&gone, 1));

  const PixelBox empty{5, 5, 5, 9};
  EXPECT_FALSE(d32AddQueue(&rec, &empty, 0, 0, 1, 0, &rq));
  D32REQUEST noTiles = rq;
  noTiles.tileWidth = 0;
  EXPECT_FALSE(d32AddQueue(&rec, &area, 0, 0, 1, 0, &noTiles));
  // The limit is not tied to an owner, so it is put back below for the tests that follow.
  d32SetQueueLimit(0);
  EXPECT_FALSE(d32AddQueue(&rec, &area, 0, 0, 1, 0, &rq));
  d32SetQueueLimit(4096);
}

namespace {

// A window in the typed form: records its steps; `liveFor` steps run before it stops painting.
struct SinkRecorder : imaging::ITileSink {
  std::vector<std::pair<char, PixelBox>> steps;
  int liveFor = 1000;
  bool prepareAnswer = true;
  // Counts steps, not tiles: a prepare and a draw use up two, so with liveFor = 2 this turns false
  // after the first tile.
  bool TilesLive() const override { return int(steps.size()) < liveFor; }
  bool PrepareTile(const PixelBox& t) override {
    steps.push_back({'p', t});
    return prepareAnswer;
  }
  bool DrawTile(const PixelBox& t) override {
    steps.push_back({'d', t});
    return true;
  }
  void TilesDone() override { steps.push_back({'e', {}}); }
};

// One letter a step lets a test compare the whole order of calls as a single string.
std::string Letters(const SinkRecorder& s) {
  std::string out;
  for (const auto& step : s.steps) out += step.first;
  return out;
}

}  // namespace

TEST(DisplayQueue, TypedSinkGetsItsSteps) {
  const PixelBox area{0, 0, 20, 10};
  SinkRecorder sink;
  ASSERT_TRUE(imaging::QueueTiles(sink, area, 10, 10));
  EXPECT_TRUE(imaging::RunQueuedTiles(sink));
  EXPECT_EQ(Letters(sink), "pdpde");
  EXPECT_EQ(sink.steps[3].second, (PixelBox{10, 0, 20, 10}));
  EXPECT_FALSE(imaging::RunQueuedTiles(sink)) << "the work ran already";

  SinkRecorder refused;
  refused.prepareAnswer = false;
  ASSERT_TRUE(imaging::QueueTiles(refused, area, 10, 10));
  imaging::RunQueuedTiles(refused);
  // Refusing a tile does not end the pass: the other tile is still offered and the closing step
  // still comes.
  EXPECT_EQ(Letters(refused), "ppe") << "a refused tile is skipped, not drawn";

  SinkRecorder stops;
  stops.liveFor = 2;  // stops painting after one tile: the rest is dropped
  ASSERT_TRUE(imaging::QueueTiles(stops, area, 10, 10));
  ASSERT_TRUE(imaging::QueueTiles(stops, area, 10, 10));
  imaging::RunQueuedTiles(stops);
  // A pass cut short gets no closing 'e', and the second request is dropped with it, as the next
  // check confirms.
  EXPECT_EQ(Letters(stops), "pd");
  EXPECT_FALSE(imaging::RunQueuedTiles(stops));

  SinkRecorder dropped;
  ASSERT_TRUE(imaging::QueueTiles(dropped, area, 10, 10));
  imaging::DropQueuedTiles(dropped);
  EXPECT_FALSE(imaging::RunQueuedTiles(dropped));
  EXPECT_TRUE(dropped.steps.empty());
  EXPECT_FALSE(imaging::QueueTiles(dropped, PixelBox{5, 5, 5, 9}));
}
