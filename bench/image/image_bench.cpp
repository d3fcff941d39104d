// Image window timings: a full repaint of a 1024 × 1024 frame at three zooms, the bucket fill
// of a 2000 × 2000 frame that is one region, and a 1000-point pen stroke with its undo step.
// Run with QT_QPA_PLATFORM=offscreen.
#include "libs/imaging/buffers.h"
#include "libs/imaging/cpalette.h"
#include "libs/imaging/magic_wand.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/edit_tools.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/image/undo_list.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <vector>

namespace {

std::vector<platform::PALETTEENTRY> Colors() {
  std::vector<platform::PALETTEENTRY> e(256);
  for (int i = 0; i < 256; ++i) e[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
  return e;
}

// Zoom steps from 1:1: +3 is 4×, -3 is 1/4.
void Repaint(benchmark::State& state) {
  const int steps = int(state.range(0));
  CAGDoc doc;
  const auto colors = Colors();
  doc.AddHeader(1024, 1024, 256, 0, colors.data());
  std::vector<uint8_t> px(1024 * 1024);
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i % 1024) ^ (i / 1024));
  doc.AddImage({.width = 1024, .height = 1024, .pixels = px, .nameOrPath = QStringLiteral("f")});
  platform::CPalette palette;
  palette.CreatePalette(colors);
  CImageEditWnd wnd;
  wnd.SetDocument(&doc);
  wnd.resize(1024 + 2 * wnd.frameWidth(), 1024 + 2 * wnd.frameWidth());
  wnd.show();
  wnd.LoadFrame(0x41, doc.GetFrame(0), &palette, true);
  for (int i = 0; i < steps; ++i) wnd.ZoomIn();
  for (int i = 0; i > steps; --i) wnd.ZoomOut();
  // The viewport renders into an image of the backing store's format: every paint runs the
  // whole tile queue for the window.
  QImage target(wnd.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    wnd.viewport()->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  // The pixel at the centre must be the frame's, or nothing was painted.
  const QRgb centre = target.pixel(target.width() / 2, target.height() / 2);
  if (qAlpha(centre) != 255) state.SkipWithError("nothing painted");
  state.SetLabel("zoom " + std::to_string(wnd.Zoom()) + ", client " + std::to_string(target.width()) + "x" +
                 std::to_string(target.height()));
}
BENCHMARK(Repaint)->Arg(0)->Arg(3)->Arg(-3)->Unit(benchmark::kMillisecond);

struct NullView : image::IToolView {
  void RedrawFrameRect(const PixelBox&) override {}
  void BandChanged() override {}
  void Notify(int) override {}
  void MarkModified() override {}
  void ShowFailure(const base::Failure&) override {}
};

struct Canvas : image::IUndoCanvas {
  std::vector<uint8_t>* pixels;
  int w, h;
  uint8_t* CanvasPixels() override { return pixels->data(); }
  int CanvasWidth() const override { return w; }
  int CanvasHeight() const override { return h; }
  void RedrawFrameRect(const PixelBox&) override {}
  void RedrawAll() override {}
};

void WandOnly(benchmark::State& state) {
  HBUF32 src = 0;
  buf32Alloc(&src, 8, 2000, 2000, 2, 0);
  platform::CPalette palette;
  palette.CreatePalette(Colors());
  for (auto _ : state) {
    SEL32MASK mask;
    imaging::MakeMagicWandMask({.seed = {1000, 1000}, .tolerance = 0, .source = src, .palette = &palette}, mask);
    buf32Free(mask.maskBuffer);
  }
  buf32Free(src);
}
BENCHMARK(WandOnly)->Unit(benchmark::kMillisecond);

// The whole tool: backup copy, wand, fill, undo step with both blocks written.
void BucketFill(benchmark::State& state) {
  std::vector<uint8_t> px(2000 * 2000, 0);
  Canvas canvas;
  canvas.pixels = &px;
  canvas.w = canvas.h = 2000;
  NullView view;
  CUndoList undo(nullptr, &canvas);
  undo.ResetUndo();
  CEditTools tools(&view, &undo);
  tools.SetFrame(px.data(), 2000, 2000);
  platform::CPalette palette;
  palette.CreatePalette(Colors());
  tools.SetPalette(&palette);
  tools.SetTool(quillet::ID_TOOL_FILL);
  int round = 0;
  for (auto _ : state) {
    tools.SetForeground(uint8_t(1 + round++ % 2));  // always a different index: always fills
    tools.Press(image::MouseButton::Left, {1000, 1000});
  }
  benchmark::DoNotOptimize(px.data());
}
BENCHMARK(BucketFill)->Unit(benchmark::kMillisecond);

void PenStroke(benchmark::State& state) {
  std::vector<uint8_t> px(1024 * 1024, 0);
  Canvas canvas;
  canvas.pixels = &px;
  canvas.w = canvas.h = 1024;
  NullView view;
  CUndoList undo(nullptr, &canvas);
  undo.ResetUndo();
  CEditTools tools(&view, &undo);
  tools.SetFrame(px.data(), 1024, 1024);
  tools.SetForeground(7);
  // A spiral of 1000 points reaching over most of the frame.
  std::vector<ZPoint> points;
  for (int i = 0; i < 1000; ++i) {
    const double a = i * 0.05, r = 10 + i * 0.45;
    points.push_back({512 + int(r * std::cos(a)), 512 + int(r * std::sin(a))});
  }
  for (auto _ : state) {
    tools.Press(image::MouseButton::Left, points[0]);
    for (size_t i = 1; i < points.size(); ++i) tools.Move(points[i]);
    tools.Release(image::MouseButton::Left);
  }
  state.SetLabel("stroke box " + std::to_string(tools.StrokeRect().Width()) + "x" +
                 std::to_string(tools.StrokeRect().Height()));
}
BENCHMARK(PenStroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quillet::InstallQuilletStrings();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
