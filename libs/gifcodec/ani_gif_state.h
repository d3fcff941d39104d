#pragma once
// What the codec keeps in a context between its actions. Internal to the codec.
#include "libs/gifcodec/ani_gif.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace gifcodec {

struct AniGifState {
  QByteArray bytes;  // the whole file, read once by the open action
  int64_t readPos = 0;
  bool ranOut = false;     // giflib asked for bytes past the end of the file
  GifCutShort cutShort;    // what the last walk kept of a file that ends early
  QString error;           // reason of the last failure, plain words
  GifReadFailure failure;  // the same, for a message
};

}  // namespace gifcodec
