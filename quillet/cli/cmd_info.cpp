// quillet-cli info FILE [--json]: the file as the document sees it. Every text from the file
// (comments, names, paths) can carry terminal escapes: the text form prints them through the
// terminal filter, the JSON form escapes what JSON leaves raw.
#include "libs/platform/paths.h"
#include "libs/platform/printable_text.h"
#include "quillet/cli/cli.h"
#include "quillet/document/ag_doc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {
namespace {

constexpr int kCommentShown = 40;  // characters of a comment's text shown in the text form

// A node without text gives an empty string, so callers need no null check.
QString CommentText(const CGifNode& node) {
  const char* text = node.GetCommentText();
  return text ? QString::fromUtf8(text) : QString();
}

// The one way a text from the file reaches the text form.
QString Shown(const QString& text) { return platform::PrintableText(text); }

QJsonObject NodeJson(const CGifNode& node, int index) {
  QJsonObject o{{"index", index}, {"name", node.GetName()}};
  if (node.IsComment()) {
    o["kind"] = node.IsPersonalComment() ? "personal-comment" : "comment";
    o["text"] = CommentText(node);
    return o;
  }
  int w = 0, h = 0, left = 0, top = 0;
  node.GetSize(w, h);
  node.GetOffset(left, top);
  const document::PaletteBlock* local = node.GetLocalPalette();
  o["kind"] = "image";
  o["width"] = w;
  o["height"] = h;
  o["left"] = left;
  o["top"] = top;
  o["delay"] = node.GetDelay();
  o["disposal"] = node.GetDisposal();
  o["transparent"] = node.GetTransparentIndex();
  o["localColors"] = local ? int(local->count) : 0;
  o["interlaced"] = node.IsInterlaced();
  o["userInput"] = node.GetUserInput();
  if (const QString* path = node.GetSourcePath()) o["sourcePath"] = *path;
  return o;
}

QJsonObject DocumentJson(const CAGDoc& doc) {
  const CGifHdr& h = *doc.GetHeader();
  QJsonArray nodes;
  for (int i = 1; i <= doc.GetNodeCount(); ++i) nodes.append(NodeJson(*doc.GetNode(i), i));
  return QJsonObject{{"width", h.Width()},
                     {"height", h.Height()},
                     {"globalColors", h.ColorCount()},
                     {"background", h.Background()},
                     {"loopCount", h.LoopCount()},
                     {"infiniteLoop", h.IsInfiniteLoop()},
                     {"frames", doc.GetFrameCount()},
                     {"nodes", nodes}};
}

// Each line break character becomes one space, so CR LF gives two. A text of 40 characters stays
// whole, while one of 41 is cut to 40 and gets three dots.
QString Shortened(QString text) {
  text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  return text.size() > kCommentShown ? text.left(kCommentShown) + QStringLiteral("...") : text;
}

void PrintText(const CAGDoc& doc, QTextStream& out) {
  const CGifHdr& h = *doc.GetHeader();
  out << "screen " << h.Width() << "x" << h.Height() << ", global colors " << h.ColorCount() << ", background "
      << h.Background() << ", loop ";
  // A count of 0 is how a file without a looping block reads: it plays once.
  if (h.IsInfiniteLoop()) {
    out << "infinite";
  } else if (h.LoopCount() == 0) {
    out << "none";
  } else {
    out << h.LoopCount();
  }
  out << ", " << doc.GetFrameCount() << " frames, " << doc.GetNodeCount() << " nodes\n";
  for (int i = 1; i <= doc.GetNodeCount(); ++i) {
    const CGifNode& node = *doc.GetNode(i);
    const QJsonObject o = NodeJson(node, i);
    out << i << " " << o["kind"].toString() << " \"" << Shown(node.GetName()) << "\"";
    if (node.IsComment()) {
      out << " text \"" << Shown(Shortened(CommentText(node))) << "\"\n";
      continue;
    }
    out << " " << o["width"].toInt() << "x" << o["height"].toInt() << " at " << o["left"].toInt() << ","
        << o["top"].toInt() << " delay " << o["delay"].toInt() << " disposal " << o["disposal"].toInt()
        << " transparent " << o["transparent"].toInt() << " local " << o["localColors"].toInt() << " interlaced "
        << int(node.IsInterlaced()) << " user-input " << int(node.GetUserInput());
    if (const QString* path = node.GetSourcePath()) out << " source \"" << Shown(*path) << "\"";
    out << "\n";
  }
}

}  // namespace

int RunInfo(const ParsedArgs& args, Io& io) {
  if (args.Positional().size() != 1) return UsageError(io, "info");
  CAGDoc doc;
  if (!OpenDocument(doc, platform::AbsolutePath(args.Positional().front()), io)) return OpenFailureExit(doc);
  if (args.Has("--json")) {
    io.out << platform::TerminalSafeJson(QJsonDocument(DocumentJson(doc)).toJson(QJsonDocument::Indented));
  } else {
    PrintText(doc, io.out);
  }
  io.out.flush();
  return kExitOk;
}

}  // namespace cli
