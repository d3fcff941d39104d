// quillet-cli frames IN -o OUT [--delete RANGES] [--duplicate N] [--move FROM:TO]
// [--reverse [RANGE]] [--delay RANGES=CS] [--insert POS:FILE [--local-palettes]]: the editor's frame commands, applied
// in the order given, then a save as the editor saves. Frames are numbered from 1 as the editor's frame list numbers
// them (frame_ranges.h); a step that cannot be applied stops the command before anything is written.
#include "libs/common/error_slot.h"
#include "libs/common/format_text.h"
#include "libs/platform/paths.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/cli/cli.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/frame_edits.h"
#include "quillet/document/frame_ranges.h"
#include "quillet/document/gif_node.h"
#include "quillet/optimize/frame_import.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace cli {

namespace {

// Splits "A<sep>B" at the first separator; false when there is none or a side is empty.
bool SplitPair(const QString& text, QChar sep, QString& a, QString& b) {
  // The first separator decides, so later ones stay in the second part: "2:a:b.gif" gives "2" and
  // "a:b.gif". An index of -1 (no separator) and 0 (nothing before it) both fail the first test,
  // and a separator in the last position fails the second. On false, a and b are left as they
  // were.
  const qsizetype at = text.indexOf(sep);
  if (at <= 0 || at + 1 >= text.size()) return false;
  a = text.left(at);
  b = text.mid(at + 1);
  return true;
}

// The count is the number of frames before the failed step. kNone yields an empty text, which
// ApplyStep avoids by calling this for real errors alone.
QString ErrorText(document::FrameEditError error, int count) {
  switch (error) {
    case document::FrameEditError::kNoFrames: return QStringLiteral("the file has no frames");
    case document::FrameEditError::kOutOfRange: return QStringLiteral("the file has %1 frame(s)").arg(count);
    case document::FrameEditError::kLastFrame:
      return QStringLiteral("that would delete every frame; a GIF keeps at least one");
    case document::FrameEditError::kOutOfMemory: return QStringLiteral("not enough memory");
    case document::FrameEditError::kNone: break;
  }
  return QString();
}

// One step on the document, or why not with the document unchanged.
text::Expected<void, QString> ApplyStep(CAGDoc& doc, const QString& option, const QString& value, bool localPalettes) {
  // Counted afresh for each step, so frame numbers refer to the document as the earlier steps left
  // it: with 10 frames, "--delete 1-3" makes the next step count 7.
  const int count = doc.GetFrameCount();
  document::FrameEditResult result;
  if (option == QLatin1String("--delete")) {
    const text::Expected<std::vector<document::FrameRange>, QString> ranges = document::ParseFrameRanges(value, count);
    if (!ranges) return text::Unexpected(ranges.error());
    result = document::DeleteFrames(doc, *ranges, 0);
  } else if (option == QLatin1String("--duplicate")) {
    const text::Expected<int, QString> frame = document::ParseFrameNumber(value, count);
    if (!frame) return text::Unexpected(frame.error());
    result = document::DuplicateFrame(doc, *frame, 0);
  } else if (option == QLatin1String("--move")) {
    QString from, to;
    if (!SplitPair(value, QLatin1Char(':'), from, to))
      return text::Unexpected(QStringLiteral("takes FROM:TO, e.g. 1:-1 to make the first frame the last"));
    const text::Expected<int, QString> a = document::ParseFrameNumber(from, count);
    if (!a) return text::Unexpected(a.error());
    const text::Expected<int, QString> b = document::ParseFrameNumber(to, count);
    if (!b) return text::Unexpected(b.error());
    result = document::MoveFrame(doc, *a, *b, 0);
  } else if (option == QLatin1String("--reverse")) {
    // Given without a value, --reverse hands ReverseFrames an empty list instead of having an
    // empty text parsed as ranges.
    std::vector<document::FrameRange> ranges;
    if (!value.isEmpty()) {
      text::Expected<std::vector<document::FrameRange>, QString> given = document::ParseFrameRanges(value, count);
      if (!given) return text::Unexpected(given.error());
      ranges = std::move(*given);
    }
    result = document::ReverseFrames(doc, ranges, 0);
  } else if (option == QLatin1String("--delay")) {
    QString frames, delay;
    if (!SplitPair(value, QLatin1Char('='), frames, delay))
      return text::Unexpected(QStringLiteral("takes RANGES=CS, e.g. all=5, 2-4=+2, -1=x0.5"));
    // Both halves are parsed before the document is touched, so a bad delay after good ranges
    // changes nothing.
    const text::Expected<std::vector<document::FrameRange>, QString> ranges = document::ParseFrameRanges(frames, count);
    if (!ranges) return text::Unexpected(ranges.error());
    const text::Expected<document::DelayChange, QString> change = document::ParseDelayChange(delay);
    if (!change) return text::Unexpected(change.error());
    result = document::SetFrameDelays(doc, *ranges, *change, 0);
  } else if (option == QLatin1String("--insert")) {
    QString at, file;
    if (!SplitPair(value, QLatin1Char(':'), at, file))
      return text::Unexpected(QStringLiteral("takes POS:FILE, e.g. -1:more.gif to add its frames at the end"));
    // One past the last frame is a place too: the end.
    const text::Expected<int, QString> position = document::ParseFrameNumber(at, count + 1);
    // With 5 frames the limit passed is 6, so -1 means position 6, behind the last frame; in
    // --move the same -1 means frame 5.
    if (!position) return text::Unexpected(position.error());
    // The file is read into nodes first and the document edited only once that has succeeded. The
    // result is not const because its nodes are moved into InsertFrames.
    text::Expected<optimize::FrameNodes, QString> nodes =
        optimize::ReadFramesToInsert(doc, {platform::AbsolutePath(file)},
                                     localPalettes ? optimize::PngColors::kLocal : optimize::PngColors::kGlobal);
    if (!nodes) return text::Unexpected(nodes.error());
    result = document::InsertFrames(doc, *position, std::move(*nodes), 0);
  } else {
    // Success, not an error: RunFrames passes every option through here, and these must not stop
    // its loop.
    return {};  // -o, --force, --local-palettes: not steps
  }
  // Parse errors have already returned above; what arrives here is the outcome of the edit itself.
  if (result.error != document::FrameEditError::kNone) return text::Unexpected(ErrorText(result.error, count));
  return {};
}

}  // namespace

int RunFrames(const ParsedArgs& args, Io& io) {
  if (args.Positional().size() != 1 || !args.Has("-o")) return UsageError(io, "frames");
  const QString in = platform::AbsolutePath(args.Positional().front());
  // OutputPath comes first, so that "-" is turned into the standard output path before it is made
  // absolute.
  const QString out = platform::AbsolutePath(OutputPath(args.Value("-o")));
  CAGDoc doc;
  if (!OpenDocument(doc, in, io)) return OpenFailureExit(doc);
  for (const auto& [option, value] : args.InOrder()) {
    // Has looks at the whole command line, so --local-palettes applies to each --insert, even one
    // that stands before it.
    if (const text::Expected<void, QString> applied = ApplyStep(doc, option, value, args.Has("--local-palettes"));
        !applied) {
      // Earlier steps may already have changed doc, but only in memory; returning here drops them
      // and leaves OUT untouched.
      PrintError(io, QStringLiteral("%1 %2: %3 (nothing written)").arg(option, value, applied.error()));
      return kExitUsage;
    }
  }
  doc.SetQuietSave(true);
  // Emptied just before the save, so that a text found in the slot afterwards comes from this save
  // and not from opening or editing.
  common::c32ClearDLLErrInfo();
  if (!doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings()))) {
    // The recorded text is preferred as the more specific one; the general message with the output
    // path stands in when the save recorded none.
    const QString recorded = common::c32GetDLLErrInfo().text;
    PrintError(io, recorded.isEmpty() ? common::FormatText(base::LoadMessageText(IDS_CANNOT_SAVE), {out}) : recorded);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cli
