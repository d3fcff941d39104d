#pragma once
// What a document takes from the editor's settings, as values: the options of a save and
// the palette of a new document. The caller builds it
// (from the settings, or by hand in the command line and the tests); the save reads nothing
// else, so the same document can be saved with different options side by side.
#include <QString>
#include <functional>

class CAGDoc;
namespace base {
struct QuilletSettings;
}

namespace document {

// The personal comment block written at the end of a save: the editor's own comment,
// marked so that it is recognised (and replaced) on the next open.
struct PersonalCommentOption {
  bool write = false;  // OPT_WRITE_PERSONAL_COMMENT
  QString text;        // the comment in force; nothing is written when empty
};

struct DocSaveOptions {
  bool saveComments = true;  // comment blocks are written at all (the Save As check box)
  PersonalCommentOption personal;
  bool writeNameExtension = false;  // the node-name application block (OPT_WRITE_NAME_EXTENSION)
  // A preview save: quiet whatever the document's quiet flag, and the modified flag stays.
  bool preview = false;
  // Asked before the write of a save that is not quiet, after its clean-up; false stops the
  // save with nothing written (the compatibility report). Empty: the save goes on.
  std::function<bool(const CAGDoc&)> confirmWrite;
};

DocSaveOptions SaveOptionsFrom(const base::QuilletSettings& settings);
PersonalCommentOption PersonalCommentFrom(const base::QuilletSettings& settings);

// The global palette a new document starts with. After the document made one, `mode` is
// the mode it actually used (a palette file that cannot be read falls back to 1, anything
// but 1 and 3 to 2), for the caller to keep.
struct NewDocumentPalette {
  int mode = 1;         // 1: 16 colours, 2: generated, 3: read from `file`
  QString file;         // the palette file of mode 3
  int colorChoice = 5;  // generated: 1..8 = 16, 32, 64, 128, 216 and three kinds of 256
  bool smooth = false;  // generated: smooth steps (OPT_SMOOTH_GENERATED_PALETTE)
};

NewDocumentPalette NewDocumentPaletteFrom(const base::QuilletSettings& settings);

}  // namespace document
