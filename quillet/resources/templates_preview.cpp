#include "quillet/resources/templates.h"

namespace templates {

// 146 x 136 units: the player buttons along the top, the file's figures below them, the
// view filling the rest. The dialog grows with the picture (the view by the same amount).
const platform::DialogTemplate& Preview() {
  using K = platform::ControlKind;
  static const platform::DialogTemplate t{
      kPreview, "Preview", 146, 136, false,
      {
          {1270, K::IconButton, "143;0,0,16,15", 6, 5, 13, 12},
          {1271, K::IconButton, "143;16,0,16,15", 19, 5, 13, 12},
          {1023, K::IconButton, "143;32,0,16,15", 38, 5, 13, 12},
          {1024, K::IconButton, "143;49,0,16,15", 51, 5, 13, 12},
          {1025, K::IconButton, "143;64,0,16,15", 64, 5, 13, 12},
          {1026, K::IconButton, "143;80,0,16,15", 77, 5, 13, 12},
          // Static captions carry negative ids: no command ever names them.
          {-1, K::Label, "File size:", 6, 21, 48, 9},
          {1208, K::Label, nullptr, 56, 21, 84, 9},
          {-2, K::Label, "Dimension:", 6, 31, 48, 9},
          {1209, K::Label, nullptr, 56, 31, 84, 9},
          {-3, K::Label, "Current frame:", 6, 41, 48, 9},
          {1207, K::Label, nullptr, 56, 41, 84, 9},
          {1046, K::Custom, nullptr, 6, 54, 134, 76},
      }};
  return t;
}

}  // namespace templates
