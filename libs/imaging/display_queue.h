#pragma once
// The tiled display queue. A window hands an area in image coordinates; the queue cuts it
// into tiles on a fixed grid (multiples of the tile size from the image origin, clipped to
// the area) and calls the window's callback for each tile: prepare, then draw. After all
// tiles of one request it calls once more with kD32PassDone, which views use to draw what
// lies over the tiles (the frame outline).
//
// There is no background thread: the work of a window runs when the window calls
// d32IsInQueue (window, 1), in queue order, from inside its paint handler.
#include "libs/imaging/imaging_types.h"

constexpr int kD32Prepare = 16;   // make room for the tile: 1 ok, 0 failed (tile skipped)
constexpr int kD32Draw = 32;      // draw the tile: 1 ok, 0 failed (rest of the request dropped)
constexpr int kD32PassDone = 64;  // all tiles of a request were handed out

using D32TILEPROC = int (*)(int code, int ignored, const PixelBox* tile, void* user);

struct D32REQUEST {
  int type = 1;  // 1: tiled callback request, the only kind
  D32TILEPROC callback = nullptr;
  void* user = nullptr;
  int tileWidth = 128;
  int tileHeight = 128;
};

// Queues the area for window (any pointer that names the window). The four integer
// arguments are the ones the callers pass (0, 0, 1, 0) and are not used. Fails for an empty
// area, a request without callback or with tile sizes below 1, or when the queue is full.
int d32AddQueue(const void* window, const PixelBox* area, int reserved1, int reserved2, int reserved3, int reserved4,
                const D32REQUEST* request);
// live = 1: the window is there; its pending tiles run now. Returns 1 when the window had
// work queued. live = 0: the window is gone; its pending work is dropped (callbacks do this
// when they find their view destroyed).
int d32IsInQueue(const void* window, int live);
// Drops the window's pending work (also safe from inside a callback).
int d32DeleteQueue(const void* window);

// Most requests the queue holds at once over all windows (default 4096). Tests lower it to
// see a refusal.
void d32SetQueueLimit(int requests);

namespace imaging {

// The typed form for C++ windows: a window implements the tile steps and hands itself; the
// queue's codes and void pointers stay inside QueueTiles.
class ITileSink {
 public:
  virtual ~ITileSink() = default;
  // False once the window no longer paints: its pending work is dropped, no step runs.
  virtual bool TilesLive() const { return true; }
  virtual bool PrepareTile(const PixelBox& tile) = 0;  // false: the tile is skipped
  virtual bool DrawTile(const PixelBox& tile) = 0;     // false: the rest of the request is dropped
  virtual void TilesDone() {}                          // every tile of one request was handed out
};

// Queues `area` (image coordinates) for `sink` in tiles of tileWidth x tileHeight pixels;
// false when refused (empty area, tile size below 1, queue full).
bool QueueTiles(ITileSink& sink, const PixelBox& area, int tileWidth = 128, int tileHeight = 128);
// Runs the sink's pending tiles now; true when it had work queued.
bool RunQueuedTiles(ITileSink& sink);
// Drops the sink's pending work (also safe from inside its own steps).
void DropQueuedTiles(ITileSink& sink);

}  // namespace imaging
