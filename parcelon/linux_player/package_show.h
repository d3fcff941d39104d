#pragma once
// From a package to a show: the animation's frames decoded one at a time from the appended
// GIF, the logo's first frame, the sound opened when it starts, the message made when the
// animation ends, the address. Nothing here needs a display.
#include "parcelon/format/gif_frames.h"
#include "parcelon/format/package_reader.h"
#include "parcelon/show/show.h"

#include <optional>
#include <string>

namespace parcelon::linuxplayer {

// Limits for the animation itself, larger than a style picture's: 16 Mpixels a frame and on
// the canvas, 256 MiB a frame (one frame is held at a time).
constexpr GifLimits kAnimationLimits{uint64_t(1) << 24, uint64_t(256) << 20, uint64_t(1) << 24};

// The plan for the package in `path` laid out as `layout`, or the reason (one English
// sentence) its animation cannot be shown. `report` receives the lines about parts that
// are left out (a damaged logo, a style that cannot be drawn).
text::Expected<show::ShowPlan, std::string> MakeShowPlan(const std::string& path, const PackageBytes& bytes,
                                                         const PackageLayout& layout,
                                                         const std::function<void(const std::string&)>& report);

// The package's file as package bytes, read with pread (the player's own file, through
// /proc/self/exe, so a package moved or deleted while it starts is still read whole).
PackageBytes OpenPackage(const std::string& path);

}  // namespace parcelon::linuxplayer
