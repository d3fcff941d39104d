/*
 * Holds tile requests for all windows in one list and runs a window's requests when that window
 * asks. d32AddQueue stores a request, d32IsInQueue takes the window's jobs out and hands each to
 * RunJob, which walks the tile grid and calls back. Dropping work raises a shared generation
 * number, which RunJob compares after its callbacks to notice a cancellation. The functions in
 * `imaging` put a typed interface over this, with the sink's address serving as both window key
 * and user pointer.
 */
#include "libs/imaging/display_queue.h"

#include <deque>
#include <vector>

namespace {

struct Job {
  const void* window;
  PixelBox area;
  D32REQUEST request;
};

struct Queue {
  std::deque<Job> jobs;
  int limit = 4096;
  // Bumped whenever a window's work is dropped, so a running pass can see that its
  // callback (or a nested call) cancelled it.
  unsigned generation = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// Rounds down to a multiple of step for negative values too, where plain division would round
// towards zero: with step 128, 300 gives 256 and -5 gives -128.
int FloorTo(int v, int step) { return v >= 0 ? v / step * step : -((-v + step - 1) / step) * step; }

// Runs one request; false when it was cancelled while running.
bool RunJob(const Job& job) {
  Queue& q = TheQueue();
  const unsigned generation = q.generation;
  const D32REQUEST& rq = job.request;
  const int tw = rq.tileWidth, th = rq.tileHeight;
  for (int y = FloorTo(job.area.top, th); y < job.area.bottom; y += th) {
    for (int x = FloorTo(job.area.left, tw); x < job.area.right; x += tw) {
      // Clipping keeps the grid fixed: an area from 100 to 300 with width 128 gives tiles 100-128,
      // 128-256 and 256-300.
      const PixelBox tile = PixelBox{x, y, x + tw, y + th}.Intersected(job.area);
      if (tile.IsEmpty()) continue;
      if (!rq.callback(kD32Prepare, 0, &tile, rq.user)) continue;
      if (q.generation != generation) return false;
      const int drawn = rq.callback(kD32Draw, 0, &tile, rq.user);
      if (q.generation != generation) return false;
      // A failed draw ends this request without kD32PassDone, but returns true so the window's
      // later jobs still run.
      if (!drawn) return true;
    }
  }
  rq.callback(kD32PassDone, 0, &job.area, rq.user);
  return q.generation == generation;
}

void DropWindow(const void* window) {
  Queue& q = TheQueue();
  std::erase_if(q.jobs, [window](const Job& j) { return j.window == window; });
  ++q.generation;
}

}  // namespace

int d32AddQueue(const void* window, const PixelBox* area, int, int, int, int, const D32REQUEST* request) {
  Queue& q = TheQueue();
  if (!window || !area || area->IsEmpty() || !request || request->type != 1 || !request->callback) return 0;
  if (request->tileWidth < 1 || request->tileHeight < 1) return 0;
  if (int(q.jobs.size()) >= q.limit) return 0;
  // Area and request are copied, so the caller's may be locals; what `user` points to must last
  // until the job has run or been dropped.
  q.jobs.push_back(Job{window, *area, *request});
  return 1;
}

int d32IsInQueue(const void* window, int live) {
  Queue& q = TheQueue();
  if (!live) {
    DropWindow(window);
    return 1;
  }
  // Take this window's jobs out first: callbacks may queue or drop work meanwhile.
  std::vector<Job> mine;
  for (auto it = q.jobs.begin(); it != q.jobs.end();) {
    if (it->window == window) {
      mine.push_back(*it);
      it = q.jobs.erase(it);
    } else {
      ++it;
    }
  }
  // Jobs in `mine` are out of DropWindow's reach, so a cancelled job has to end the loop to
  // discard the rest.
  for (const Job& job : mine)
    if (!RunJob(job)) break;
  return mine.empty() ? 0 : 1;
}

int d32DeleteQueue(const void* window) {
  DropWindow(window);
  return 1;
}

void d32SetQueueLimit(int requests) { TheQueue().limit = requests; }

namespace imaging {

namespace {
int SinkProc(int code, int, const PixelBox* tile, void* user) {
  auto* sink = static_cast<ITileSink*>(user);
  if (!sink->TilesLive()) {
    d32IsInQueue(sink, 0);
    // Returns 1 because a 0 from the prepare step would make RunJob move on to the next tile
    // before it checks the generation.
    return 1;
  }
  if (code == kD32Prepare) return sink->PrepareTile(*tile) ? 1 : 0;
  if (code == kD32Draw) return sink->DrawTile(*tile) ? 1 : 0;
  sink->TilesDone();
  return 1;
}
}  // namespace

bool QueueTiles(ITileSink& sink, const PixelBox& area, int tileWidth, int tileHeight) {
  const D32REQUEST request{1, &SinkProc, &sink, tileWidth, tileHeight};
  return d32AddQueue(&sink, &area, 0, 0, 1, 0, &request) != 0;
}

bool RunQueuedTiles(ITileSink& sink) { return d32IsInQueue(&sink, 1) != 0; }

void DropQueuedTiles(ITileSink& sink) { d32DeleteQueue(&sink); }

}  // namespace imaging
