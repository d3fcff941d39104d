/*
 * Supplies the optimization wizard's pages, 330 units wide, and the progress and result dialogs.
 * OptimizationWizardPage turns a page number into a call of one file-local builder, and each
 * builder passes its rows through Page once, on first use, to gain the side frame and the common
 * size. All tables live in function-local statics and are returned by const reference, so callers
 * share them and cannot change them. The Yes and No ids recur from page to page, so whoever reads
 * an answer has to know which page it came from.
 */
#include "quillet/resources/templates.h"

#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace templates {

namespace {

using K = dialogs::ControlKind;

// Every page is 330 x 156 units with the side picture's frame at the left edge; the texts
// start at 96 units.
dialogs::DialogTemplate Page(int id, std::vector<dialogs::ControlTemplate> controls) {
  // Putting the frame in at the front keeps it out of the builders' lists and gives every page the
  // same first control. This has to come before the return, which moves the list away.
  controls.insert(controls.begin(), {IDC_OW_SIDE_FRAME, K::Frame, nullptr, 0, 0, 88, 136});
  // The width leaves 6 units right of the texts, which end at 324 (96 + 228). The height is set by
  // Spal, whose check box ends at 154 (144 + 10) of 156; a row added below it would need a taller
  // page, and that changes all pages at once.
  return {id, "", 330, 156, false, std::move(controls)};
}

// Welcome page, also returned for unknown page numbers. Every row follows from the one above: the
// Yes button ends at 92, its explanation runs from 93 to 111, the No button starts at 113. If a
// text needs another line, everything below it has to move down. The negative ids only have to
// differ within this page.
const dialogs::DialogTemplate& Spal() {
  static const dialogs::DialogTemplate t =
      Page(IDD_OW_SPAL,
           {{-1, K::Label, "Welcome to the Optimization Wizard!", 96, 2, 228, 10},
            {-2, K::Label,
             "A Global Optimized Palette is a dynamic Global Palette that grows as colors from each image layer's "
             "(frame's) Local Palette is added to it and considerably reduces your overall file size. ",
             96, 14, 228, 36},
            {-3, K::Label,
             "Do you want the Optimization Wizard to create a Global Optimized Palette to be used by all the image "
             "layers (frames) of the animation? ",
             96, 52, 228, 28},
            {IDC_OW_YES, K::AutoRadio, "&Yes (Recommended)", 104, 82, 220, 10},
            {-4, K::Label, "Select this option to control the number of colors used by the Global Optimized Palette.",
             116, 93, 208, 18},
            {IDC_OW_NO, K::AutoRadio, "N&o", 104, 113, 220, 10},
            {-5, K::Label, "Select this option to leave the original image colors untouched.", 116, 124, 208, 18},
            {IDC_OW_WITH_PRESETS, K::CheckBox, "O&ptimize with presets", 96, 144, 228, 10}});
  return t;
}

// Number of colours and dithering. On the number row the label ends at 176 (96 + 80), the edit at
// 210 (176 + 34) and the spin at 220, with the range text after a gap at 226. The edit starts 2
// units above the label because it is 2 units taller, which keeps their bottom edges level at 38.
const dialogs::DialogTemplate& Clrs() {
  static const dialogs::DialogTemplate t =
      Page(IDD_OW_CLRS,
           {{-1, K::Label, "How many colors do you want the Global Optimized Palette to contain?", 96, 2, 228, 18},
            {-2, K::Label, "N&umber of colors: ", 96, 28, 80, 10},
            {IDC_OW_COLORS, K::NumberEdit, nullptr, 176, 26, 34, 12},
            {IDC_OW_COLORS_SPIN, K::Spin, nullptr, 210, 26, 10, 12},
            {IDC_OW_COLORS_RANGE, K::Label, "(8...888)", 226, 28, 80, 10},
            {-3, K::Label,
             "Note: Fewer colors, while reducing your overall file size considerably, may adversely effect image "
             "quality.",
             96, 46, 228, 26},
            {-4, K::Label,
             "Should Frondel dither the colors in each image layer as they are mapped to the Global Optimized "
             "Palette?",
             96, 76, 228, 26},
            {IDC_OW_YES, K::AutoRadio, "&Yes (Recommended for Photo-oriented images)", 104, 106, 220, 10},
            {IDC_OW_NO, K::AutoRadio, "N&o (Recommended for Text-oriented images)", 104, 120, 220, 10}});
  return t;
}

// Only the Yes and No buttons have positive ids on this page; the question and both explanations
// are fixed labels. The first explanation gets 44 units of height for its long text and ends at
// 84, just above the No button at 88.
const dialogs::DialogTemplate& Clrs2() {
  static const dialogs::DialogTemplate t = Page(
      IDD_OW_CLRS2,
      {{-1, K::Label, "Do you want Frondel to analyze the color usage for each image?", 96, 2, 228, 18},
       {IDC_OW_YES, K::AutoRadio, "&Yes (Recommended)", 104, 28, 220, 10},
       {-2, K::Label,
        "Select this option to have Frondel remove unused colors from each frame's Local Palette and merge the "
        "remaining colors with the Global Palette (where it is possible).",
        116, 40, 208, 44},
       {IDC_OW_NO, K::AutoRadio, "N&o", 104, 88, 220, 10},
       {-3, K::Label, "Select this option if you want to leave the current palettes unmodified.", 116, 100, 208, 18}});
  return t;
}

// Redundant pixels above, comment blocks below. Both questions are answered on the same page, so
// the second one cannot reuse the Yes and No ids and has a pair of its own. Its access keys avoid
// Y and O for the same reason, which leaves its "No" without one.
const dialogs::DialogTemplate& Option() {
  static const dialogs::DialogTemplate t =
      Page(IDD_OW_OPTION,
           {{-1, K::Label, "Do you want to remove the redundant pixels between image layers (frames)?", 96, 2, 228, 18},
            {IDC_OW_YES, K::AutoRadio, "&Yes (Recommended)", 104, 26, 220, 10},
            {IDC_OW_NO, K::AutoRadio, "N&o", 104, 40, 220, 10},
            {-2, K::Label, "Do you want to remove all comment blocks to further reduce file size?", 96, 64, 228, 18},
            {IDC_OW_REMOVE_COMMENTS, K::AutoRadio, "Y&es (Recommended)", 104, 88, 220, 10},
            {IDC_OW_KEEP_COMMENTS, K::AutoRadio, "No", 104, 102, 220, 10}});
  return t;
}

// Last page: the summary list, the closing text and the check box for keeping the choices. The
// list runs from 14 to 114, the text from 118 to 136 and the check box from 140 to 150, so the
// list can grow only if both rows below it move.
const dialogs::DialogTemplate& Done() {
  static const dialogs::DialogTemplate t =
      Page(IDD_OW_DONE,
           {{-1, K::Label, "Here are the options you've selected:", 96, 2, 228, 10},
            {IDC_OW_SUMMARY, K::ListBox, nullptr, 96, 14, 228, 100},
            {-2, K::Label, "Check your settings and then click the 'Finish' button to begin optimizing your animation.",
             96, 118, 228, 18},
            {IDC_OW_SAVE_DEFAULT, K::CheckBox, "&Save above as the default optimization presets", 96, 140, 228, 10}});
  return t;
}

}  // namespace

// Looks up a page by its IDD_OW_ number. Only the page asked for is built, and only the first
// time.
const dialogs::DialogTemplate& OptimizationWizardPage(int id) {
  switch (id) {
    case IDD_OW_CLRS: return Clrs();
    case IDD_OW_CLRS2: return Clrs2();
    case IDD_OW_OPTION: return Option();
    case IDD_OW_DONE: return Done();
    // Covers IDD_OW_SPAL itself as well as any number not listed above, so the result always
    // refers to a real template. A page added without a case would show up as the welcome page.
    default: return Spal();
  }
}

// The title is set when the dialog starts; the hidden Cancel button lets Esc reach it.
const dialogs::DialogTemplate& OptimizeProgress() {
  // The status label ends at 71 (7 + 64), where its value starts, and the value ends at 213, level
  // with the bar. The Cancel button lies over the bar's right end, from 163 to 213, which works
  // only while it is hidden.
  static const dialogs::DialogTemplate t{
      IDD_OPTIMIZE_PROGRESS,
      "",
      220,
      62,
      false,
      {
          {IDC_PROGRESS_TITLE, K::Label, "GIF Optimization - Processing... (press the Esc key to abort this operation)",
           7, 6, 206, 18},
          {-1, K::Label, "Current status:", 7, 28, 64, 9},
          {IDC_PROGRESS_STATUS, K::Label, nullptr, 71, 28, 142, 9},
          {IDC_PROGRESS_BAR, K::Progress, nullptr, 7, 42, 206, 11},
          {win::IDCANCEL, K::PushButton, "Cancel", 163, 42, 50, 14},
      }};
  return t;
}

// The labels take 7 to 99, the sizes start at 100 and the times at 182. A label and its values
// share the same top, such as 43 for the saving, so a row has to be moved as a whole.
const dialogs::DialogTemplate& OptimizeResult() {
  // Saving is the accepting action here: its button has the id IDOK and is the default. The four
  // buttons run from 7 to 263 (205 + 58), leaving 7 units at either side of 270; the gaps of 4
  // come from starts at 7, 73, 139 and 205. The speed in the download note is fixed text and has
  // to match the rate used for the time values.
  static const dialogs::DialogTemplate t{
      IDD_OPTIMIZE_RESULT,
      "GIF Optimization",
      270,
      124,
      false,
      {
          {-1, K::Label, "File size", 100, 6, 76, 9},
          {-2, K::Label, "Download time", 182, 6, 80, 9},
          {-3, K::Label, "Before optimization:", 7, 19, 92, 9},
          {-4, K::Label, "After optimization:", 7, 31, 92, 9},
          {-5, K::Label, "Saving:", 7, 43, 92, 9},
          {-6, K::Label, "Percentage:", 7, 55, 92, 9},
          {IDC_RESULT_SIZE_BEFORE, K::Label, nullptr, 100, 19, 80, 9},
          {IDC_RESULT_SIZE_AFTER, K::Label, nullptr, 100, 31, 80, 9},
          {IDC_RESULT_SIZE_SAVED, K::Label, nullptr, 100, 43, 80, 9},
          {IDC_RESULT_PERCENTAGE, K::Label, nullptr, 100, 55, 80, 9},
          {IDC_RESULT_TIME_BEFORE, K::Label, nullptr, 182, 19, 82, 9},
          {IDC_RESULT_TIME_AFTER, K::Label, nullptr, 182, 31, 82, 9},
          {IDC_RESULT_TIME_SAVED, K::Label, nullptr, 182, 43, 82, 9},
          {-7, K::Label, "Download time is calculated based on 28.8 KBPS", 7, 70, 256, 9},
          {IDC_RESULT_OPEN_ANOTHER, K::CheckBox, "&Open in another window after saving", 7, 84, 256, 10},
          {ID_RESULT_ANOTHER_TRY, K::PushButton, "&Another Try...", 7, 102, 62, 14},
          {ID_RESULT_PREVIEW, K::PushButton, "&Preview", 73, 102, 62, 14},
          {win::IDOK, K::DefPushButton, "&Save As...", 139, 102, 62, 14},
          {win::IDCANCEL, K::PushButton, "&Cancel", 205, 102, 58, 14},
      }};
  return t;
}

}  // namespace templates
