/*
 * Runs the command line tool inside the test process and checks exit codes, both output streams
 * and the files written. GIFs are put together from byte builders and written to a temporary
 * folder; cli::Run then gets the arguments, with string-backed streams in place of the console.
 * The m_out and m_err members hold the output of the latest Run, so they must be checked before
 * the next one. Reading commands are compared as text and as JSON, while writing commands are
 * checked by reading their result back. One test starts the real program instead.
 */
#include "quillet/cli/cli.h"
#include "quillet/palette/palette_formats.h"
#include "tests/support/files.h"
#include "tests/support/gif_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

using namespace gifbytes;

namespace {

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings come from an empty store: the defaults.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
    // The first frame is 2x2 at (1,1) on the global palette, with transparent index 2 and disposal
    // 2. The second covers the 6x4 screen, is interlaced and has four local colours. They differ
    // in almost every property that info prints, so mixed-up fields are noticed.
    m_gif = Write("anim.gif",
                  Gif(Screen(6, 4, 2, 1) + Netscape(3) + Gce(12, 2, 2) + Image({.w = 2, .h = 2, .x = 1, .y = 1}) +
                      Gce(40, -1, 1) + Image({.w = 6, .h = 4, .localBits = 2, .interlace = true})));
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    return testsupport::WriteWholeFile(m_dir.filePath(name), bytes);
  }
  // Clears the texts of the previous run first, so each check sees the output of one command.
  int Run(const QStringList& args) {
    m_out.clear();
    m_err.clear();
    QTextStream out(&m_out), err(&m_err);
    cli::Io io{out, err};
    return cli::Run(args, io);
  }
  // Overwrites m_out and m_err like any other run. A failed command is reported but does not stop
  // the test, as ASSERT cannot be used in a function that returns a value.
  QJsonObject Info(const QString& path) {
    EXPECT_EQ(Run({"info", path, "--json"}), 0) << m_err.toStdString();
    return QJsonDocument::fromJson(m_out.toUtf8()).object();
  }

  QTemporaryDir m_dir;
  QString m_gif, m_out, m_err;
};

TEST_F(CliTest, InfoDescribesHeaderAndNodes) {
  ASSERT_EQ(Run({"info", m_gif}), 0) << m_err.toStdString();
  // The output ends with a line break, and the empty piece after it must not count as a line.
  const QStringList lines = m_out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "screen 6x4, global colors 4, background 1, loop 3, 2 frames, 2 nodes");
  EXPECT_EQ(lines[1],
            "1 image \"Frame\" 2x2 at 1,1 delay 12 disposal 2 transparent 2 local 0 interlaced 0 user-input 0");
  EXPECT_EQ(lines[2],
            "2 image \"Frame\" 6x4 at 0,0 delay 40 disposal 1 transparent -1 local 4 interlaced 1 user-input 0");

  const QJsonObject o = Info(m_gif);
  EXPECT_EQ(o["width"].toInt(), 6);
  EXPECT_EQ(o["loopCount"].toInt(), 3);
  EXPECT_FALSE(o["infiniteLoop"].toBool());
  const QJsonArray nodes = o["nodes"].toArray();
  ASSERT_EQ(nodes.size(), 2);
  // The array counts from 0 while the text form numbers nodes from 1, so nodes[1] is the node
  // shown as 2.
  EXPECT_EQ(nodes[1].toObject()["localColors"].toInt(), 4);
  EXPECT_TRUE(nodes[1].toObject()["interlaced"].toBool());
}

TEST_F(CliTest, ResaveRoundTripKeepsWhatInfoSees) {
  const QString out = m_dir.filePath("out.gif");
  ASSERT_EQ(Run({"resave", m_gif, "-o", out, "--no-comments"}), 0) << m_err.toStdString();
  // Comparing the complete JSON covers each property info reports. It needs --no-comments, because
  // the default save adds a node.
  EXPECT_EQ(QJsonDocument(Info(out)).toJson().toStdString(), QJsonDocument(Info(m_gif)).toJson().toStdString());

  ASSERT_EQ(Run({"resave", m_gif, "-o", out}), 0);  // as the editor saves: with the personal comment
  const QJsonArray nodes = Info(out)["nodes"].toArray();
  // The two frames come first and the added comment is the last node.
  ASSERT_EQ(nodes.size(), 3);
  EXPECT_EQ(nodes[2].toObject()["kind"].toString(), "personal-comment");
}

TEST_F(CliTest, CommentTextIsShortened) {
  // 64 characters in all, of which the first 40 are shown, followed by dots. The line break lies
  // behind the cut.
  const QString path = Write("c.gif", Gif(Screen(2, 1, 1) + Comment(QByteArray(60, 'w') + "\nend") +
                                          Image({.w = 2, .h = 1, .pixels = {0, 1}})));
  ASSERT_EQ(Run({"info", path}), 0);
  EXPECT_TRUE(m_out.contains("1 comment \"Comment\" text \"" + QString(40, 'w') + "...\"")) << m_out.toStdString();
}

// Relative names are given in full in every message, whatever the folder the command ran in.
TEST_F(CliTest, MessagesNameFilesInFull) {
  // The current folder belongs to the whole process, so it is put back at the end. The loop uses
  // EXPECT and not ASSERT, so that a failure cannot skip that step.
  const QString before = QDir::currentPath();
  QDir::setCurrent(m_dir.path());
  const QString text = Write("text.gif", "not a picture");
  struct Case {
    QStringList args;
    QString named;
  };
  const Case cases[] = {
      {{"info", "missing.gif"}, m_dir.filePath("missing.gif")},
      {{"info", "./text.gif"}, text},
      {{"resave", "anim.gif", "-o", "no/folder/x.gif"}, m_dir.filePath("no/folder/x.gif")},
      {{"optimize", "text.gif", "-o", "small.gif"}, text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(Run(c.args), 1);
    // The quotes make sure the name is complete: "./text.gif" has to appear as the full path
    // without the dot.
    EXPECT_TRUE(m_err.contains("'" + c.named + "'")) << m_err.toStdString();
  }
  QDir::setCurrent(before);
}

// A file that ends early: one line on the error stream, and the command does its work.
TEST_F(CliTest, FileEndingEarlyIsOneLineAndResavesWhole) {
  const QByteArray whole = testsupport::ReadWholeFile(m_gif);
  // One missing byte at the end leaves both frames readable, so this has to be a warning and not a
  // failure.
  const QString cut = Write("cut.gif", whole.left(whole.size() - 1));
  const QString out = m_dir.filePath("whole.gif");
  ASSERT_EQ(Run({"resave", cut, "-o", out}), 0) << m_err.toStdString();
  EXPECT_EQ(m_err.count('\n'), 1) << m_err.toStdString();
  EXPECT_TRUE(m_err.contains("is damaged")) << m_err.toStdString();
  ASSERT_EQ(Run({"info", out}), 0);
  // Info on a damaged file would print the warning again, so an empty error stream shows that
  // resave wrote a proper ending.
  EXPECT_TRUE(m_err.isEmpty()) << "the saved file is complete: " << m_err.toStdString();
  EXPECT_TRUE(m_out.contains("2 frames")) << m_out.toStdString();
}

TEST_F(CliTest, ErrorsAndUsage) {
  const QString text = Write("text.gif", "not a picture");
  // A screen header with no frame and no end after it.
  const QString headerOnly = Write("header.gif", Screen(4, 4, 2));
  // Frames at the largest size a frame may have, more of them than any machine's share of
  // memory holds: refused from their descriptors, before any pixel is read.
  QByteArray huge = Screen(4, 4, 2);
  // Each frame claims 16384 x 16384 pixels but carries data for two, which keeps the file small.
  // Together the 2048 frames claim 2^39 pixels, so decoding before checking the sum would exhaust
  // memory.
  for (int n = 0; n < 2048; ++n) huge += ImageHeader(16384, 16384) + char(2) + SubBlocks(Lzw({0, 0}, 2));
  const QString tooLarge = Write("large.gif", Gif(huge));
  // Shared by the resave cases; no failing command may leave this file behind.
  const QString out = m_dir.filePath("never.gif");
  struct Case {
    QStringList args;
    int code;
    const char* message;
  };
  // Code 2 stands for a wrong command line, code 1 for a file that could not be read or written.
  const Case cases[] = {
      {{}, 2, ""},
      {{"paint"}, 2, "unknown command"},
      {{"info"}, 2, "usage"},
      {{"info", m_gif, "extra"}, 2, "usage"},
      {{"info", m_dir.filePath("missing.gif")}, 1, "Cannot find the file"},
      {{"info", text}, 1, "Unable to open the file"},
      {{"info", text}, 1, "'. The file is not a GIF image."},
      {{"info", headerOnly}, 1, "cut short after its header"},
      {{"info", tooLarge}, 1, "x 16384) brings the frames to"},
      {{"resave", headerOnly, "-o", out}, 1, "cut short after its header"},
      {{"resave", m_gif}, 2, "usage"},
      {{"resave", m_gif, "-o"}, 2, "-o needs a value"},
      {{"resave", m_gif, "-o", out, "--bogus"}, 2, "unknown option '--bogus'"},
      {{"info", m_gif, "-x"}, 2, "unknown option '-x'"},
      {{"help", "--json"}, 2, "unknown option '--json'"},
      {{"resave", text, "-o", out}, 1, "Unable to open the file"},
      {{"resave", m_gif, "-o", m_dir.filePath("no/folder/x.gif")}, 1, "Unable to save the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_TRUE(m_err.contains(c.message)) << m_err.toStdString();
    // File errors must fit on one line. Usage errors are not held to that, as they may print help.
    if (c.code == 1) {
      EXPECT_EQ(m_err.count(QLatin1Char(10)), 1) << "one line";
    }
    EXPECT_FALSE(QFile::exists(out));
  }
  EXPECT_FALSE(QFile::exists(m_dir.filePath("no/folder/x.gif")));
}

TEST_F(CliTest, VersionAndHelp) {
  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_TRUE(m_out.startsWith("quillet-cli "));
  EXPECT_EQ(Run({"--help"}), 0);
  // The names come from the command table itself, so a new command is covered without a change
  // here.
  for (const cli::Command& c : cli::Commands()) EXPECT_TRUE(m_out.contains(c.name));
}

TEST_F(CliTest, EveryCommandPrintsItsUsageWithHelp) {
  // Going through the table means that a command added without a usage, a summary or option texts
  // in its help fails here.
  for (const cli::Command& c : cli::Commands()) {
    for (const char* flag : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(c.name) + " " + flag);
      // The flag wins wherever it stands, even beside arguments that would be wrong.
      EXPECT_EQ(Run({c.name, "no-such-file.gif", flag}), 0);
      EXPECT_TRUE(m_out.startsWith(QStringLiteral("Usage: quillet-cli %1").arg(c.name))) << m_out.toStdString();
      EXPECT_TRUE(m_out.contains(c.usage));
      EXPECT_TRUE(m_out.contains(c.summary));
      // Every option on a line of its own with its description (a value that may be left out
      // written on to the name: --lossy[=N]).
      const QStringList lines = m_out.split('\n');
      for (const cli::Option& o : c.options) {
        // The name must be followed by a space or "[=", so an option whose name merely starts with
        // this one is not taken for it. Trimming ignores the indentation.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
          const QString name = QLatin1String(o.name);
          return l.trimmed().startsWith(name + ' ') || l.trimmed().startsWith(name + QStringLiteral("[="));
        });
        // Has to stop the test, because the next check dereferences the iterator.
        ASSERT_NE(line, lines.end()) << o.name;
        EXPECT_TRUE(line->endsWith(QLatin1String(o.help))) << line->toStdString();
      }
      EXPECT_TRUE(m_err.isEmpty()) << m_err.toStdString();
    }
  }
}

// No looping block plays once: "none"; a count of 0 in the block is "infinite".
TEST_F(CliTest, LoopIsNoneWithoutALoopingBlock) {
  // The comma after each text ends the match, so that "loop 5," cannot be found in "loop 50,".
  const struct {
    QByteArray loop;
    const char* shown;
  } cases[] = {{QByteArray(), "loop none,"}, {Netscape(0), "loop infinite,"}, {Netscape(5), "loop 5,"}};
  for (const auto& c : cases) {
    const QString path = Write("loop.gif", Gif(Screen(2, 1, 1) + c.loop + Image({.w = 2, .h = 1, .pixels = {0, 1}})));
    ASSERT_EQ(Run({"info", path}), 0) << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(c.shown)) << m_out.toStdString();
  }
}

// A comment can carry escape sequences: the text form shows them as '?', the JSON form keeps
// the text exactly but escaped, and neither prints a control byte a terminal acts on.
TEST_F(CliTest, InfoPrintsNoTerminalControls) {
  // The literal is split after \x9b because a hex escape swallows all hex digits that follow it,
  // and the 3 and 1 would be read as part of it. The bytes c2 9b are one control character,
  // U+009B, in UTF-8.
  const QByteArray hostile =
      "a\x1b]0;owned\x07 b\xc2\x9b"
      "31m c\x7f d";
  const QString path =
      Write("esc.gif", Gif(Screen(2, 1, 1) + Comment(hostile) + Image({.w = 2, .h = 1, .pixels = {0, 1}})));
  // Counts the control characters left in the output: those below 0x20 except the line break, DEL,
  // and U+0080 to U+009F, which UTF-8 writes as c2 and a byte below a0. c2 a0 is a no-break space
  // and is not counted.
  auto controls = [](const QByteArray& bytes) {
    int n = 0;
    for (int i = 0; i < bytes.size(); ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if ((c < 0x20 && c != '\n') || c == 0x7f ||
          (c == 0xc2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) < 0xa0))
        ++n;
    }
    return n;
  };
  ASSERT_EQ(Run({"info", path}), 0) << m_err.toStdString();
  EXPECT_EQ(controls(m_out.toUtf8()), 0) << m_out.toStdString();
  // Each control character becomes one question mark, including the two-byte one, and the
  // printable rest of the sequences stays.
  EXPECT_TRUE(m_out.contains("text \"a?]0;owned? b?31m c? d\"")) << m_out.toStdString();

  ASSERT_EQ(Run({"info", path, "--json"}), 0);
  EXPECT_EQ(controls(m_out.toUtf8()), 0) << m_out.toStdString();
  const QJsonArray nodes = QJsonDocument::fromJson(m_out.toUtf8()).object()["nodes"].toArray();
  ASSERT_FALSE(nodes.isEmpty());
  // Decoding the JSON gives back the original text, controls included, so the escaping loses
  // nothing.
  EXPECT_EQ(nodes[0].toObject()["text"].toString(), QString::fromUtf8(hostile));
}

#ifdef QUILLET_CLI_PATH
// The real program finds the manual beside itself (the build copies it there).
TEST_F(CliTest, HelpPointsToTheManualBesideTheProgram) {
  // A separate process is needed, since the manual is looked for next to the running program and
  // the test binary may lie elsewhere.
  QProcess cli;
  cli.start(QStringLiteral(QUILLET_CLI_PATH), {QStringLiteral("help")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  const QString out = QString::fromUtf8(cli.readAllStandardOutput());
  const QString page = QFileInfo(QStringLiteral(QUILLET_CLI_PATH)).absolutePath() + QStringLiteral("/Quillet.html");
  // Checked first, so that a page the build did not copy is reported as such and not as a wrong
  // link.
  ASSERT_TRUE(QFile::exists(page));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  EXPECT_TRUE(out.contains(QUrl::fromLocalFile(page).toString())) << out.toStdString();
  EXPECT_EQ(Run({"help", "extra"}), 2);
}
#endif

}  // namespace

namespace {

class CliPaletteTest : public CliTest {
 protected:
  // A 4-entry global palette whose entry 3 repeats entry 1, a frame on it using 0 and 1, and
  // a frame with a local palette of its own.
  QString TwoPalettes() {
    // A GIF's palette follows 13 bytes of signature and screen descriptor, 3 bytes a colour. Entry
    // 3 therefore starts at 13 + 9 and entry 1 at 13 + 3. Replacing 3 bytes by 3 keeps the later
    // offsets valid.
    QByteArray screen = Screen(2, 2, 2);
    screen.replace(13 + 9, 3, screen.mid(13 + 3, 3));
    return Write("two.gif", Gif(screen + Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 1}}) +
                                Image({.w = 2, .h = 1, .pixels = {1, 1}, .localBits = 1})));
  }
};

TEST_F(CliPaletteTest, ExportWritesEachKindOfPaletteFile) {
  const QString gif = TwoPalettes();
  const QByteArray screen = Screen(2, 2, 2);
  std::vector<platform::PALETTEENTRY> global;
  // Builds the expected colours from the same header bytes, with entry 3 taken from entry 1 as
  // TwoPalettes does.
  for (int i = 0; i < 4; ++i) {
    const int k = i == 3 ? 1 : i;
    global.push_back({uint8_t(screen[13 + 3 * k]), uint8_t(screen[14 + 3 * k]), uint8_t(screen[15 + 3 * k]), 0});
  }
  const std::vector<platform::PALETTEENTRY> local{{0, 0, 0, 0}, {37, 91, 13, 0}};
  // A .pal name alone gives the RIFF form, and --jasc selects the other one. Frame 1 has no
  // palette of its own, so asking for it exports the global one.
  const struct {
    QStringList extra;
    const char* name;
    palette::PaletteFileKind kind;
    std::vector<platform::PALETTEENTRY> colors;
  } cases[] = {
      {{}, "p.gpl", palette::PaletteFileKind::Gimp, global},
      {{}, "p.pal", palette::PaletteFileKind::Riff, global},
      {{"--jasc"}, "j.pal", palette::PaletteFileKind::Jasc, global},
      {{}, "p.act", palette::PaletteFileKind::Act, global},
      {{}, "p.hex", palette::PaletteFileKind::Hex, global},
      {{"--frame", "2"}, "local.hex", palette::PaletteFileKind::Hex, local},
      {{"--frame", "1"}, "first.gpl", palette::PaletteFileKind::Gimp, global},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = m_dir.filePath(c.name);
    ASSERT_EQ(Run(QStringList{"palette", gif, "--export", out} + c.extra), 0) << m_err.toStdString();
    // Reading the file back tests its contents. The kind is compared as well, because the two .pal
    // forms share an extension.
    const palette::PaletteFileRead back = palette::ReadAnyPaletteFile(out);
    ASSERT_TRUE(back.ok) << back.problem.toStdString();
    EXPECT_EQ(back.kind, c.kind);
    EXPECT_EQ(back.data.colors, c.colors);
  }
  // Refused as usage errors: an unknown extension, a frame number past the last frame, no action
  // at all, and two actions at once.
  const struct {
    QStringList args;
    const char* message;
  } refused[] = {
      {{"palette", gif, "--export", m_dir.filePath("p.png")}, "ends in .gpl, .pal, .act or .hex"},
      {{"palette", gif, "--export", m_dir.filePath("x.gpl"), "--frame", "3"}, "--frame takes a number from 1 to 2"},
      {{"palette", gif}, "usage"},
      {{"palette", gif, "--usage", "--export", m_dir.filePath("x.gpl")}, "usage"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_TRUE(m_err.contains(c.message)) << m_err.toStdString();
  }
  // Two of the refused commands name this file, so it would exist if either had written before
  // checking its arguments.
  EXPECT_FALSE(QFile::exists(m_dir.filePath("x.gpl")));
}

TEST_F(CliPaletteTest, UsageCountsThePixelsOfEachPalette) {
  const QString gif = TwoPalettes();
  ASSERT_EQ(Run({"palette", gif, "--usage"}), 0) << m_err.toStdString();
  const QStringList lines = m_out.split('\n', Qt::SkipEmptyParts);
  // One heading and four colours for the global palette, one heading and two colours for the local
  // one.
  ASSERT_EQ(lines.size(), 8) << m_out.toStdString();
  EXPECT_EQ(lines[0], "global palette, 4 colors, frames 1");
  EXPECT_TRUE(lines[1].endsWith(" 1")) << lines[1].toStdString();
  // Frame 1 has the pixels 0, 1, 1, 1, so entry 0 counts one and entry 1 three.
  EXPECT_TRUE(lines[2].endsWith(" 3")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].endsWith(" 0 unused")) << lines[3].toStdString();
  // Pixels are counted by index and not by colour: entry 3 looks like entry 1 but gets none of its
  // three pixels.
  EXPECT_TRUE(lines[4].endsWith(" 0 unused duplicate")) << lines[4].toStdString();
  EXPECT_EQ(lines[5], "frame 2 local palette, 2 colors, frames 2");

  ASSERT_EQ(Run({"palette", gif, "--usage", "--json"}), 0);
  const QJsonArray palettes = QJsonDocument::fromJson(m_out.toUtf8()).object()["palettes"].toArray();
  ASSERT_EQ(palettes.size(), 2);
  const QJsonArray colors = palettes[0].toObject()["colors"].toArray();
  ASSERT_EQ(colors.size(), 4);
  EXPECT_EQ(colors[1].toObject()["pixels"].toInt(), 3);
  // One element, since frame 1 alone uses the global palette; the second frame's pixels are
  // counted under its own.
  EXPECT_EQ(colors[1].toObject()["perFrame"].toArray(), (QJsonArray{3}));
  EXPECT_TRUE(colors[3].toObject()["duplicate"].toBool());
  // Frames are numbered from 1 here, as with --frame.
  EXPECT_EQ(palettes[1].toObject()["frame"].toInt(), 2);
  EXPECT_EQ(palettes[1].toObject()["colors"].toArray()[1].toObject()["pixels"].toInt(), 2);
}

}  // namespace
