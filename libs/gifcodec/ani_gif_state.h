#pragma once
// What the codec keeps in a context between its actions. Internal to the codec.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace gifsa {

struct AniGifState {
  QByteArray bytes;   // the whole file, read once by the open action
  int64_t readPos = 0;
  QString error;      // reason of the last failure, plain words
};

}  // namespace gifsa
