// The self-contained Linux player, the template every package starts with. A package is this
// program followed by the appended animation, files and texts and the 180-byte trailer; the
// player reads them from the end of its own file and shows them. It needs only the C library
// and the X client libraries; sound and the opener are loaded when they are needed.
#include "parcelon/format/package_description.h"
#include "parcelon/linux_player/alsa_output.h"
#include "parcelon/linux_player/desktop_opener.h"
#include "parcelon/linux_player/package_show.h"
#include "parcelon/linux_player/random_seed.h"
#include "parcelon/linux_player/x11_desktop.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using namespace parcelon;

constexpr const char* kHelp =
    "Usage: %s [--describe | --help] [--play PACKAGE]\n"
    "Plays the animation packed into this program: the animation window travels from its first\n"
    "to its last position, with its sound; then the message, if there is one, and the web\n"
    "address. A click or Esc ends the animation early; a click, Enter or Esc closes the message.\n"
    "\n"
    "  --describe  print what the package holds and play nothing\n"
    "  --help      print this text\n"
    "  --play PACKAGE  play (or with --describe, describe) the data appended to another\n"
    "              package, such as one made for Windows\n"
    "\n"
    "The package's loop number is how many times the animation is played again after it has\n"
    "been played once: 0 plays it once, 1 twice, 65535 65536 times; \"loop for ever\" plays it\n"
    "until it is clicked or Esc is pressed.\n"
    "Exit status: 0 after a show, 2 when the package is damaged or holds nothing to show.\n"
    "Environment: DISPLAY (the X display), PARCELON_SOUNDFONT (a General MIDI sound font).\n";

void Report(const std::string& line) {
  std::fprintf(stderr, "Parcelon player: %s\n", line.c_str());
  std::fflush(stderr);
}

bool HasTrailer(const std::string& path) {
  const PackageBytes bytes = linuxplayer::OpenPackage(path);
  char marker[4];
  return bytes.readAt && bytes.size >= kTrailerSize && bytes.readAt(bytes.size - kTrailerSize, 4, marker) &&
         std::memcmp(marker, "NBU", 4) == 0;
}

// Our own file, read through /proc so that a package moved or deleted while it starts (a
// browser's download folder, a test's temporary folder) is still read whole. Started
// through the dynamic loader ("ld-linux-x86-64.so.2 PACKAGE"), /proc/self/exe is the loader
// and argv[0] names the package.
std::string OwnFile(const char* argv0) {
  const std::string proc = "/proc/self/exe";
  if (access(proc.c_str(), R_OK) != 0 || (!HasTrailer(proc) && argv0 && HasTrailer(argv0))) return argv0;
  return proc;
}

}  // namespace

int main(int argc, char** argv) {
  std::string self;
  // Parcelon's "Показать" shows a package made for Windows with this player: the appended data
  // is the same whatever player is in front of it.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--play") == 0) self = argv[i + 1];
  if (self.empty()) self = OwnFile(argv[0]);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--describe") == 0) {
      std::string out;
      const int code = DescribePackage(linuxplayer::OpenPackage(self), out);
      std::fputs(out.c_str(), stdout);
      return code;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(kHelp, argv[0]);
      return 0;
    }
  }
  const PackageBytes bytes = linuxplayer::OpenPackage(self);
  const text::Expected<PackageLayout, std::string> layout = ReadPackageLayout(bytes);
  if (!layout) {
    Report(layout.error());
    return kExitDamaged;
  }
  text::Expected<show::ShowPlan, std::string> plan = linuxplayer::MakeShowPlan(self, bytes, *layout, Report);
  if (!plan) {
    Report(plan.error());
    return kExitDamaged;
  }
  text::Expected<std::unique_ptr<linuxplayer::CX11Desktop>, std::string> opened = linuxplayer::CX11Desktop::Open();
  if (!opened) {
    Report(opened.error());
    return kExitDamaged;
  }
  std::unique_ptr<linuxplayer::CX11Desktop> desktop = std::move(*opened);
  linuxplayer::CSteadyClock clock;
  linuxplayer::CAlsaOutput audio;
  linuxplayer::CDesktopOpener opener;
  std::mt19937 random(linuxplayer::RandomSeed());
  show::ShowSeams seams;
  seams.clock = &clock;
  seams.desktop = desktop.get();
  seams.audio = &audio;
  seams.urls = &opener;
  seams.random = [&random] { return uint32_t(random()); };
  seams.report = Report;
  show::CShow show(std::move(*plan), seams);
  show.Begin();
  // Benchmarks time the start-up: with PARCELON_PLAYER_BENCH=first-frame the player ends as
  // soon as the first frame is on the screen.
  const char* bench = std::getenv("PARCELON_PLAYER_BENCH");
  desktop->Run(show, bench && std::strcmp(bench, "first-frame") == 0);
  return show.Damaged() ? kExitDamaged : 0;
}
