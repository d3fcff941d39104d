#pragma once
// Inputs for the player's tests, made in code: a four-frame GIF whose composed frames are
// known by construction, WAVE and MIDI files, and packages built by the packager's writer.
#include "parcelon/package_writer.h"
#include "parcelon/packager_options.h"
#include "parcelon/tools/program_pictures.h"
#include "tests/parcelon/gif_bytes.h"
#include "tests/parcelon/package_files.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QSize>
#include <array>
#include <vector>

namespace parceltest {

// Colours of the global table of Screen(..., 2): entry i is (i·37, i·91, i·13).
inline QRgb TableColor(int i) { return qRgb((i * 37) & 255, (i * 91) & 255, (i * 13) & 255); }

inline QByteArray PlacedImage(int x, int y, int w, int h, const std::vector<int>& pixels) {
  return ImageHeader(w, h, x, y) + char(2) + SubBlocks(LzwEncode(pixels, 2));
}

// 4 × 2 screen, four frames (delays in hundredths 10, 20, 0, 30):
//   0: the whole screen in colour 1, kept (disposal 1);
//   1: colour 2 at (1,0) 2 × 1, cleared afterwards (disposal 2);
//   2: at (0,1) 2 × 1: colour 3 and a transparent pixel, then restored (`thirdDisposal`, 3 or 4);
//   3: colour 2 at (3,0) 1 × 2.
inline QByteArray FourFrameGif(int thirdDisposal = 3) {
  return Screen(4, 2, 2) + Gce(10, -1, 1) + PlacedImage(0, 0, 4, 2, std::vector<int>(8, 1)) + Gce(20, -1, 2) +
         PlacedImage(1, 0, 2, 1, {2, 2}) + Gce(0, 0, thirdDisposal) + PlacedImage(0, 1, 2, 1, {3, 0}) + Gce(30, -1, 0) +
         PlacedImage(3, 0, 1, 2, {2, 2}) + ";";
}

// What a browser shows after each frame of FourFrameGif: table indices, -1 transparent.
inline const std::array<std::array<int, 8>, 4>& FourFrameCanvases() {
  static const std::array<std::array<int, 8>, 4> canvases = {{
      {1, 1, 1, 1, 1, 1, 1, 1},
      {1, 2, 2, 1, 1, 1, 1, 1},
      {1, -1, -1, 1, 3, 1, 1, 1},
      {1, -1, -1, 2, 1, 1, 1, 2},
  }};
  return canvases;
}

inline QImage ExpectedCanvas(int frame) {
  QImage image(4, 2, QImage::Format_ARGB32_Premultiplied);
  for (int i = 0; i < 8; ++i) {
    const int index = FourFrameCanvases()[size_t(frame)][size_t(i)];
    image.setPixel(i % 4, i / 4, index < 0 ? 0u : TableColor(index));
  }
  return image;
}

inline QByteArray Le32(uint32_t v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
  return b;
}

// A RIFF WAVE file: format chunk, optional extra chunk before the samples, data chunk.
inline QByteArray Wave(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits, const QByteArray& samples,
                       const QByteArray& extraChunk = {}) {
  QByteArray fmt = U16(formatTag) + U16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
                   U16(channels * bits / 8) + U16(bits);
  QByteArray body = QByteArray("WAVE") + "fmt " + Le32(uint32_t(fmt.size())) + fmt + extraChunk + "data" +
                    Le32(uint32_t(samples.size())) + samples;
  return QByteArray("RIFF") + Le32(uint32_t(body.size())) + body;
}

// A MIDI file of one track: piano note 60 for half a second (480 ticks at 120 beats a minute).
inline QByteArray ShortMidi() {
  const QByteArray track = QByteArray::fromHex(
      "00903C64"
      "8360803C40"
      "00FF2F00");
  QByteArray length(4, 0);
  length[3] = char(track.size());
  return QByteArray::fromHex(
             "4D546864"
             "00000006"
             "0000"
             "0001"
             "01E0") +
         "MTrk" + length + track;
}

// One row of the table of packages both Linux players are shown.
struct ShowOptions {
  const char* name = "";
  const char* sound = "";  // "", "tune.wav", "tune.mid"
  const char* style = "";  // "", "box.gif", "scroll.emf", "cloud.emf"
  const char* url = "";
  bool urlOn = false;
  uint32_t first = 0, last = 0;
  int passes = 1;  // 0: for ever
  bool translucent = false;
  QSize manualSize;  // empty: default size
};

constexpr uint32_t kShowTextColor = 0x009600C8;  // RGB(200, 0, 150): in none of the pictures
inline const QByteArray& ShowWaveSamples() {
  static const QByteArray samples = Filled('s', 5000);
  return samples;
}

// The files the table's packages are made of, in the program folder.
inline void PutShowFiles(ProgramFolder& pf) {
  pf.Put("anim.gif", FourFrameGif());
  pf.Put("msgfiles/box.gif", parcelon::MakeBlueBoxStyleGif());
  pf.Put("msgfiles/scroll.emf", parcelon::MakeScrollStyleEmf());
  pf.Put("msgfiles/cloud.emf", parcelon::MakeCloudStyleEmf());
  pf.Put("tune.wav", Wave(1, 2, 22050, 16, ShowWaveSamples()));
  pf.Put("tune.mid", ShortMidi());
}

// The row's package written by the packager's writer; `trailer` is what it was given.
inline QString BuildShowPackage(ProgramFolder& pf, const ShowOptions& o, bool logo, const QString& message,
                                parcelon::PackageTrailer& trailer) {
  using namespace parcelon;
  PackageJob job;
  job.programFolder = pf.folder;
  job.outputPath = pf.Path("out.exe");
  job.gifPath = pf.Path("anim.gif");
  if (*o.sound) job.soundPath = pf.Path(o.sound);
  if (*o.style) job.styleIndex = 1, job.styleName = o.style, job.messageText = message.toUtf8();
  job.urlText = o.url;
  trailer = PackageTrailer();
  SetTrailerConstants(trailer);
  trailer.logoFlag = logo;
  trailer.urlEnabled = o.urlOn;
  trailer.urlLength = uint32_t(job.urlText.size());
  trailer.infiniteLoop = o.passes == 0;
  trailer.loopCount = o.passes == 0 ? 0 : uint32_t(o.passes - 1);  // the loop number counts the plays after the first
  trailer.firstPosition = o.first, trailer.lastPosition = o.last;
  trailer.soundKind = SoundKindOfPath(job.soundPath);
  trailer.defaultSize = o.manualSize.isEmpty();
  trailer.width = uint32_t(o.manualSize.width()), trailer.height = uint32_t(o.manualSize.height());
  trailer.font = DefaultMessageFont(96);
  trailer.textColor = kShowTextColor;
  EXPECT_TRUE(WritePackage(job, trailer));
  return job.outputPath;
}

}  // namespace parceltest
