// Throughput of the LZW size estimate on the kinds of frames the optimiser meets.
#include "quillet/optimize/lzw_estimate.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Pixels(int kind, size_t count) {
  std::vector<uint8_t> px(count);
  // The fixed seed gives the same noise on every run, so times and sizes stay comparable.
  std::mt19937 rng(11);
  for (size_t i = 0; i < count; ++i) {
    switch (kind) {
      case 0: px[i] = 3; break;                                     // flat
      // Keeps the low byte of each draw.
      case 1: px[i] = uint8_t(rng()); break;                        // noise, 256 colours
      // Each row steps up every 10 pixels, and every ten rows of 640 add 1: pixel 6410 (row 10,
      // column 10) gives 1 + 1 = 2.
      case 2: px[i] = uint8_t((i % 640) / 10 + (i / 6400)); break;  // bands, photo-like runs
      default: px[i] = uint8_t(rng() % 16); break;                  // noise, 16 colours
    }
  }
  return px;
}

void BM_EstimateLzwSize(benchmark::State& state) {
  const int kind = int(state.range(0));
  const int width = 640, height = 480;
  const std::vector<uint8_t> px = Pixels(kind, size_t(width) * height);
  size_t bytes = 0;
  for (auto _ : state) {
    optimize::EstimateLzwSize(px.data(), width, height, &bytes);
    benchmark::DoNotOptimize(bytes);
  }
  // One byte per pixel, so the rate counts pixels read, 307200 a round, not LZW bytes.
  state.SetBytesProcessed(int64_t(state.iterations()) * width * height);
  state.counters["lzw_bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(BM_EstimateLzwSize)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgNames({"kind"});
BENCHMARK_MAIN();
