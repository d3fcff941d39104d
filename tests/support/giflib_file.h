#pragma once
// A file as giflib itself reads it (DGifSlurp), closed when the pointer goes: the independent
// reading tests compare our writers' output with.
#include <gif_lib.h>
#include <QFile>
#include <QString>
#include <memory>

namespace testsupport {

struct GifCloser {
  void operator()(GifFileType* g) const {
    int err = 0;
    DGifCloseFile(g, &err);
  }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

// Null when giflib cannot open or read the whole file.
inline GifPtr ReadBack(const QString& path) {
  int err = 0;
  GifPtr gif(DGifOpenFileName(QFile::encodeName(path).constData(), &err));
  if (gif && DGifSlurp(gif.get()) != GIF_OK) gif.reset();
  return gif;
}

// Image i's transparent index as its graphic control block gives it, or NO_TRANSPARENT_COLOR.
inline int TransparentIndexOf(GifFileType* gif, int i) {
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif, i, &gcb);
  return gcb.TransparentColor;
}

}  // namespace testsupport
