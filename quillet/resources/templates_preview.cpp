/*
 * Supplies the preview dialog's layout as one constant table, built on the first call and shared
 * by all later ones.
 */
#include "quillet/resources/templates.h"

#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace templates {

// 150 x 136 units: the player buttons along the top, the file's figures below them, the
// view filling the rest. The dialog grows with the picture (the view by the same amount,
// the read-outs up to the right edge).
const dialogs::DialogTemplate& Preview() {
  using K = dialogs::ControlKind;
  // These are the starting positions, before the dialog grows. Buttons 13 units wide stand edge to
  // edge in two groups: play and stop at 6 and 19, then the four frame buttons from 38, after a
  // gap of 6. The read-out labels end at 66, where the values start, and the values end at 144 (66
  // + 78), 6 units short of the right edge. The view ends at 142 across and 130 down, so margins
  // of 8 and 6 remain to be kept when it is resized. There is no OK or Cancel row.
  static const dialogs::DialogTemplate t{IDD_PREVIEW,
                                         "Preview",
                                         150,
                                         136,
                                         false,
                                         {
                                             {ID_PREVIEW_PLAY, K::IconButton, "143;0,0,16,15", 6, 5, 13, 12},
                                             {ID_PREVIEW_STOP, K::IconButton, "143;16,0,16,15", 19, 5, 13, 12},
                                             {ID_PREVIEW_FIRST, K::IconButton, "143;32,0,16,15", 38, 5, 13, 12},
                                             {ID_PREVIEW_PREVIOUS, K::IconButton, "143;49,0,16,15", 51, 5, 13, 12},
                                             {ID_PREVIEW_NEXT, K::IconButton, "143;64,0,16,15", 64, 5, 13, 12},
                                             {ID_PREVIEW_LAST, K::IconButton, "143;80,0,16,15", 77, 5, 13, 12},
                                             {IDC_PREVIEW_FILE_SIZE_LABEL, K::Label, "File size:", 6, 21, 60, 9},
                                             {IDC_PREVIEW_FILE_SIZE, K::Label, nullptr, 66, 21, 78, 9},
                                             {IDC_PREVIEW_DIMENSION_LABEL, K::Label, "Dimension:", 6, 31, 60, 9},
                                             {IDC_PREVIEW_DIMENSION, K::Label, nullptr, 66, 31, 78, 9},
                                             {IDC_PREVIEW_FRAME_LABEL, K::Label, "Current frame:", 6, 41, 60, 9},
                                             {IDC_PREVIEW_FRAME, K::Label, nullptr, 66, 41, 78, 9},
                                             {IDC_PREVIEW_VIEW, K::Custom, nullptr, 8, 54, 134, 76},
                                         }};
  return t;
}

}  // namespace templates
