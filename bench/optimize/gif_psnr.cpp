// gif_psnr REFERENCE TEST: mean PSNR (dB) of TEST's composited frames against REFERENCE's,
// both flattened over black; "99" stands for identical.
#include "quillet/optimize/composite.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: gif_psnr REFERENCE TEST\n");
    return 2;
  }
  const auto a = optimize::LoadCompositeInput(QString::fromLocal8Bit(argv[1]));
  const auto b = a ? optimize::LoadCompositeInput(QString::fromLocal8Bit(argv[2])) : a;
  if (!a || !b) {
    std::fprintf(stderr, "gif_psnr: %s\n", (a ? b : a).error().toLocal8Bit().constData());
    return 1;
  }
  const double psnr = optimize::MeanPsnr(*a, *b, 0);
  if (psnr < 0) {
    std::fprintf(stderr, "gif_psnr: the two files differ in screen size\n");
    return 1;
  }
  std::printf("%.3f\n", psnr);
  return 0;
}
