// quillet-cli export-frames IN DIR [--composed|--raw]: every frame as DIR/frame-NNN.png
// (numbered from 1 as the editor numbers frames). --composed (the default) is the frame as
// a viewer shows it on the whole screen, the earlier frames and their disposal beneath;
// --raw is the frame's own rectangle with its palette, its transparent pixels transparent.
// Each file is written atomically: a failed export leaves the file that was there.
#include "libs/files/atomic_file.h"
#include "libs/platform/paths.h"
#include "quillet/cli/cli.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/composite.h"

#include <QDir>

// The PNG writer is compiled here, private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace cli {

namespace {

// RGBA bytes of 0xAARRGGBB pixels, as PNG wants them.
std::vector<uint8_t> Rgba(const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    out[i * 4 + 0] = uint8_t(argb[i] >> 16);
    out[i * 4 + 1] = uint8_t(argb[i] >> 8);
    out[i * 4 + 2] = uint8_t(argb[i]);
    out[i * 4 + 3] = uint8_t(argb[i] >> 24);
  }
  return out;
}

// The frame's own pixels through its palette (indices past it black), transparent ones clear.
std::vector<uint32_t> RawPixels(const optimise::CompositeFrame& f) {
  std::vector<uint32_t> out(f.pixels.size());
  for (size_t i = 0; i < f.pixels.size(); ++i) {
    const int index = f.pixels[i];
    if (index == f.transparentIndex) continue;
    out[i] = 0xFF000000u | (size_t(index) < f.colours.size() ? f.colours[size_t(index)] : 0u);
  }
  return out;
}

void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

bool WritePng(const QString& path, int width, int height, const std::vector<uint32_t>& argb, QString* error) {
  const std::vector<uint8_t> rgba = Rgba(argb);
  std::vector<uint8_t> png;
  if (width < 1 || height < 1 || !stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4)) {
    *error = QStringLiteral("cannot encode %1").arg(path);
    return false;
  }
  return platform::WriteFileAtomically(path, png.data(), png.size(), error);
}

}  // namespace

int RunExportFrames(const ParsedArgs& args, Io& io) {
  if (args.Positional().size() != 2 || (args.Has("--composed") && args.Has("--raw"))) return UsageError(io, "export-frames");
  const QString in = platform::AbsolutePath(args.Positional()[0]);
  const QString dir = platform::AbsolutePath(args.Positional()[1]);
  CAGDoc doc;
  if (!OpenDocument(doc, in, io)) return OpenFailureExit(doc);
  const optimise::CompositeInput input = optimise::CompositeInputFromDocument(doc);
  if (input.frames.empty()) {
    PrintError(io, QStringLiteral("%1 has no frames").arg(in));
    return kExitFailed;
  }
  const bool raw = args.Has("--raw");
  if (!raw && int64_t(input.screenWidth) * input.screenHeight > optimise::kMaxCompositePixels) {
    PrintError(io, QStringLiteral("the screen of %1 is too large to compose (%2 x %3); --raw writes the frames as they are")
                       .arg(in).arg(input.screenWidth).arg(input.screenHeight));
    return kExitFailed;
  }
  if (!QDir().mkpath(dir)) {
    PrintError(io, QStringLiteral("cannot make the folder %1").arg(dir));
    return kExitFailed;
  }
  const int digits = std::max(3, int(QString::number(input.frames.size()).size()));
  auto name = [&](size_t k) {
    return QDir(dir).filePath(QStringLiteral("frame-%1.png").arg(qulonglong(k + 1), digits, 10, QLatin1Char('0')));
  };
  QString error;
  if (raw) {
    for (size_t k = 0; k < input.frames.size(); ++k) {
      const optimise::CompositeFrame& f = input.frames[k];
      if (!WritePng(name(k), f.width, f.height, RawPixels(f), &error)) break;
    }
  } else {
    optimise::CCompositor compositor(input);
    for (size_t k = 0; error.isEmpty() && compositor.Next(); ++k)
      WritePng(name(k), input.screenWidth, input.screenHeight, compositor.Image(), &error);
  }
  if (!error.isEmpty()) {
    PrintError(io, error);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cli
