// Dragging a crop handle: one mouse move on a 1000 × 1000 frame at zoom 1, with the repaint
// of what the rectangle's move damaged. Linked into bench_image.
#include "libs/imaging/cpalette.h"
#include "quillet/image/ui/crop_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

namespace {

// Counts the paints the view's viewport gets, so a run that painted nothing is caught.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void CropHandleDrag(benchmark::State& state) {
  constexpr int kSize = 1000;
  std::vector<platform::PALETTEENTRY> colors(256);
  for (int i = 0; i < 256; ++i) colors[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
  platform::CPalette palette;
  palette.CreatePalette(colors);
  std::vector<uint8_t> px(size_t(kSize) * kSize);
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i % kSize) ^ (i / kSize));
  CCropView view;
  view.resize(kSize + 20 + 2 * view.frameWidth(), kSize + 20 + 2 * view.frameWidth());
  view.show();
  view.SetImage(0x41, 0, px.data(), kSize, kSize, &palette);
  QApplication::processEvents();
  QWidget* port = view.viewport();
  auto send = [&](QEvent::Type type, ZPoint image, Qt::MouseButtons held) {
    const ZPoint w = view.ImageToScreen(image);
    QMouseEvent e(type, QPointF(w.x, w.y), port->mapToGlobal(QPointF(w.x, w.y)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(port, &e);
  };
  // The bottom-right handle of (0, 0, 36, 36), dragged out to and fro across the frame.
  send(QEvent::MouseButtonPress, {36, 36}, Qt::LeftButton);
  PaintCounter counter;
  port->installEventFilter(&counter);
  int step = 0;
  for (auto _ : state) {
    const int at = 500 + (step++ % 2 ? 300 : -300);
    send(QEvent::MouseMove, {at, at}, Qt::LeftButton);
    QApplication::processEvents();  // the repaint of the damaged edges and handles
  }
  send(QEvent::MouseButtonRelease, {500, 500}, Qt::NoButton);
  if (counter.paints < int(state.iterations())) state.SkipWithError("moves were not repainted");
  state.SetLabel("rectangle " + std::to_string(view.CropRect().Width()) + "x" +
                 std::to_string(view.CropRect().Height()) + ", paints " + std::to_string(counter.paints));
}
BENCHMARK(CropHandleDrag)->Unit(benchmark::kMillisecond);

}  // namespace
