/*
 * Builds the table that ties each subcommand's name to its argument synopsis, one-line summary,
 * options and the function that runs it. The functions share one signature, which lets a caller
 * pick a row by name and call its function without knowing the command. The table is made on the
 * first request and the same object is handed out from then on. It only describes the options: the
 * functions look them up again by their literal names, so a row and its function have to be
 * changed together.
 */
#include "quillet/cli/cli.h"

namespace cli {

// These declarations stand outside the unnamed namespace on purpose: inside it they would have
// internal linkage and would not refer to the functions defined in the commands' own source files.
// A definition must also be in namespace cli and take the same parameters; if they change in one
// place only, the table's reference stays unresolved at link time. The int returned is the
// command's exit code, such as kExitOk, kExitUsage or kExitFailed.
int RunInfo(const ParsedArgs& args, Io& io);
int RunResave(const ParsedArgs& args, Io& io);
int RunOptimize(const ParsedArgs& args, Io& io);
int RunPalette(const ParsedArgs& args, Io& io);
int RunFrames(const ParsedArgs& args, Io& io);
int RunExportFrames(const ParsedArgs& args, Io& io);
int RunImportFrames(const ParsedArgs& args, Io& io);
int RunHelp(const ParsedArgs& args, Io& io);

namespace {

// Kept once so that the commands that write a file, such as resave, frames and import-frames, show
// the same wording. Each list that names it gets its own copy. The fields are the option's name,
// its value's placeholder and the help text; nullptr in the middle means the option is described
// without a value.
const Option kForce{"--force", nullptr, "replace OUT even when it is read-only (as cp -f does)"};

}  // namespace

// Returns a reference to a constant vector that lives until the program ends, so callers may keep
// pointers to its rows. The first call builds it, and the language makes that first build happen
// once even when several threads call together.
const std::vector<Command>& Commands() {
  // A row's fields are in the order name, arguments, summary, options, function. Brackets in a
  // placeholder mark a value that may be left out: "[=N]" lets --lossy stand alone, and optimize
  // then takes its default level. Limits and defaults in the help are plain text, while the
  // functions hold the ones that are enforced. The 195075 given for --slack, for example, is the 3
  // * 255 * 255 that optimize checks against, so a changed limit has to be edited in both places.
  static const std::vector<Command> kCommands = {
      {"info",
       "FILE [--json]",
       "describe FILE as the editor sees it",
       {{"--json", nullptr, "print the description as JSON"}},
       RunInfo},
      {"resave",
       "FILE -o OUT|- [OPTIONS]",
       "open FILE and save it as the editor does",
       {{"-o", "OUT|-", "where to write (- is standard output); required"},
        {"--no-comments", nullptr, "leave the comment blocks out"},
        {"--no-names", nullptr, "leave the frames' names out"},
        kForce},
       RunResave},
      {"optimize",
       "IN -o OUT|- [OPTIONS] | FILE... --out-dir DIR|--in-place [OPTIONS]",
       "write an optimized copy of IN and report the saving",
       {{"-o", "OUT|-", "where to write (- is standard output; the figures then go to standard error)"},
        {"--out-dir", "DIR", "optimize every FILE into DIR under its own name, one line per file and a total"},
        {"--in-place", nullptr, "replace every FILE by its optimized copy when that is smaller (atomically)"},
        {"--jobs", "N", "threads (default: one per processor): a batch's files done at once, or one file's trial streams"},
        {"--colors", "N", "a global optimized palette of N colors (2..256)"},
        {"--dither", nullptr, "dither the frames to the global optimized palette"},
        {"--lossy", "[=N]",
         "lossy LZW at level N (0 lossless .. 200, 80 when left out): colors stray further the higher N, "
         "transparency stays"},
        {"--no-global-palette", nullptr, "keep the frames' own colors (no global optimized palette)"},
        {"--no-analyze", nullptr, "do not remove unused colors or merge palettes"},
        {"--keep-redundant", nullptr, "keep pixels that repeat the frame before"},
        {"--keep-comments", nullptr, "keep the comment blocks"},
        {"--presets", nullptr, "start from the editor's stored presets instead of the defaults"},
        {"--allow-larger", nullptr, "write OUT even when it is larger than IN"},
        {"--personal-comment", nullptr, "add the editor's personal comment"},
        {"--no-personal-comment", nullptr, "no personal comment (the default; kept for older scripts)"},
        {"--no-psnr", nullptr, "skip measuring the mean PSNR (faster)"},
        {"--editor-rules", nullptr, "write exactly what the editor's wizard writes"},
        {"--compatible", nullptr, "keep the LZW dictionary from filling, for decoders that mishandle it"},
        {"--effort", "1|2|3", "how hard to search for smaller frames (default 2)"},
        {"--slack", "N", "squared color distance a kept index may be off by (0..195075)"},
        {"--json", nullptr, "print the figures as JSON"},
        kForce},
       RunOptimize},
      {"palette",
       "IN --export FILE | --usage [--json]",
       "write IN's palette as a palette file, or show which entries its frames use",
       {{"--export", "FILE", "write the palette to FILE: .gpl (GIMP), .pal (RIFF), .act (Adobe), .hex (RRGGBB lines)"},
        {"--frame", "N", "with --export: the palette frame N is shown through (default: the global palette)"},
        {"--jasc", nullptr, "with --export: write a .pal as a JASC palette instead of RIFF"},
        {"--usage", nullptr, "for every palette: the frames it serves and each entry's index, color and pixels"},
        {"--json", nullptr, "with --usage: as JSON, with the pixels of each frame"},
        kForce},
       RunPalette},
      {"frames",
       "IN -o OUT|- STEPS...",
       "delete, duplicate, move, reverse, retime or insert frames, the steps applied in the order given; frames are "
       "numbered from 1 as the editor shows them, -1 is the last: RANGES is e.g. 2-5,7,-1 or all (gifsicle's #0 "
       "is refused)",
       {{"-o", "OUT|-", "where to write (- is standard output); required"},
        {"--delete", "RANGES", "delete these frames (at least one frame must stay)"},
        {"--duplicate", "N", "a copy of frame N right after it"},
        {"--move", "FROM:TO", "frame FROM becomes frame TO (1:-1 makes the first the last)"},
        {"--reverse", "[RANGE]", "the frames in the opposite order (all, or the frames of RANGE)"},
        {"--delay", "RANGES=CS",
         "delay of these frames in 1/100 s: CS sets, +CS / -CS adds, xF scales (kept to 0..65535)"},
        {"--insert", "POS:FILE",
         "the frames of a GIF (remapped to IN's global palette) or a PNG (one frame) inserted so that the first "
         "becomes "
         "frame POS (-1: after the last)"},
        {"--local-palettes", nullptr, "with --insert: a PNG gets a local palette of its own, not IN's global one"},
        kForce},
       RunFrames},
      {"export-frames",
       "IN DIR [--composed|--raw]",
       "write every frame of IN as DIR/frame-NNN.png (numbered from 1)",
       {{"--composed", nullptr, "the frame as a viewer shows it, on the whole screen (the default)"},
        {"--raw", nullptr, "the frame's own rectangle and palette, its transparent pixels transparent"}},
       RunExportFrames},
      {"import-frames",
       "PNG... -o OUT|- [OPTIONS]",
       "build a GIF from PNG files, one frame each in the order given, on one global palette, optimized",
       {{"-o", "OUT|-", "where to write (- is standard output); required"},
        {"--delay", "CS", "delay of every frame in 1/100 s (default 10)"},
        {"--loop", "N", "play N times; 0 (the default) for ever"},
        {"--colors", "N",
         "colors of the global palette, 2..256 (default 256; one is the transparent index when a PNG has clear "
         "pixels)"},
        {"--dither", nullptr, "dither the frames to the palette"},
        kForce},
       RunImportFrames},
      {"help", "", "show where the user's manual is", {}, RunHelp},
  };
  return kCommands;
}

}  // namespace cli
