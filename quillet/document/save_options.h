#pragma once
// What a document save takes from the editor's settings, as values. The caller builds it
// (from the settings, or by hand in the command line and the tests); the save reads nothing
// else, so the same document can be saved with different options side by side.
#include <QString>
#include <functional>

class CAGDoc;
struct QuilletSettings;

// The personal comment block written at the end of a save: the editor's own comment,
// marked so that it is recognised (and replaced) on the next open.
struct PersonalCommentOption {
  bool write = false;  // option bit 3
  QString text;        // the comment in force; nothing is written when empty
};

struct DocSaveOptions {
  bool saveComments = true;       // comment blocks are written at all (the Save As check box)
  PersonalCommentOption personal;
  bool writeNameExtension = false;  // the node-name application block (option bit 8)
  // A preview save: quiet whatever the document's quiet flag, and the modified flag stays.
  bool preview = false;
  // Asked before the write of a save that is not quiet, after its clean-up; false stops the
  // save with nothing written (the compatibility report). Empty: the save goes on.
  std::function<bool(const CAGDoc&)> confirmWrite;
};

DocSaveOptions SaveOptionsFrom(const QuilletSettings& settings);
PersonalCommentOption PersonalCommentFrom(const QuilletSettings& settings);
