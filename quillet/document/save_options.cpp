/*
 * Copies the editor's settings into plain option values for saving and for a new document's
 * palette.
 */
#include "quillet/document/save_options.h"

#include "quillet/base/settings.h"

namespace document {

PersonalCommentOption PersonalCommentFrom(const base::QuilletSettings& settings) {
  return {settings.WritePersonalComment(), settings.personalComment};
}

DocSaveOptions SaveOptionsFrom(const base::QuilletSettings& settings) {
  // The preview flag and confirmWrite keep their defaults here; a caller that wants either sets it
  // on the result.
  DocSaveOptions o;
  o.saveComments = settings.saveComments;
  o.personal = PersonalCommentFrom(settings);
  o.writeNameExtension = settings.WriteNameExtension();
  return o;
}

NewDocumentPalette NewDocumentPaletteFrom(const base::QuilletSettings& settings) {
  return {settings.PaletteMode(), settings.gpFile, settings.ColorChoice(), settings.SmoothGeneratedPalette()};
}

}  // namespace document
