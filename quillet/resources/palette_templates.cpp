#include "quillet/resources/palette_templates.h"

namespace templates {
namespace {
using K = platform::ControlKind;
constexpr int kStatic = -1;  // a label nothing refers to
}  // namespace

const platform::DialogTemplate& ConfirmPalette() {
  static const platform::DialogTemplate t{
      kConfirmPalette, "Confirm Palette Operation", 220, 64, false,
      {
          {kStatic, K::Label, "Undoing this Palette operation is not supported. Do you want to continue?", 10, 8, 200, 18},
          {1006, K::CheckBox, "&Show this message next time", 10, 28, 150, 10},
          {1, K::DefPushButton, "OK", 110, 44, 50, 14},
          {2, K::PushButton, "Cancel", 164, 44, 50, 14},
      }};
  return t;
}

const platform::DialogTemplate& AddColors() {
  static const platform::DialogTemplate t{
      kAddColors, "Add", 170, 58, false,
      {
          {kStatic, K::Label, "Colors to add:", 8, 10, 86, 9},
          {1059, K::NumberEdit, nullptr, 96, 8, 26, 12},
          {1062, K::Spin, nullptr, 122, 8, 8, 12},
          {1261, K::Label, nullptr, 134, 10, 32, 9},
          {1, K::DefPushButton, "OK", 60, 36, 50, 14},
          {2, K::PushButton, "Cancel", 114, 36, 50, 14},
      }};
  return t;
}

const platform::DialogTemplate& Gradient() {
  static const platform::DialogTemplate t{
      kGradient, "Gradient", 150, 56, false,
      {
          {1260, K::Label, "From:", 8, 11, 22, 9},
          {1261, K::Custom, nullptr, 32, 8, 44, 16},
          {1262, K::Label, "To:", 8, 33, 22, 9},
          {1263, K::Custom, nullptr, 32, 30, 44, 16},
          {1, K::DefPushButton, "OK", 94, 8, 50, 14},
          {2, K::PushButton, "Cancel", 94, 26, 50, 14},
      }};
  return t;
}

const platform::DialogTemplate& SortBy() {
  static const platform::DialogTemplate t{
      kSortBy, "Sort by", 140, 100, false,
      {
          {kStatic, K::GroupBox, "Sort by", 7, 5, 72, 90},
          {1212, K::AutoRadio, "&R channel", 14, 17, 60, 10},
          {1213, K::AutoRadio, "&G channel", 14, 30, 60, 10},
          {1214, K::AutoRadio, "&B channel", 14, 43, 60, 10},
          {1215, K::AutoRadio, "&Hue", 14, 56, 60, 10},
          {1216, K::AutoRadio, "&Saturation", 14, 69, 60, 10},
          {1234, K::AutoRadio, "Bright&ness", 14, 82, 60, 10},
          {1, K::DefPushButton, "OK", 84, 9, 50, 14},
          {2, K::PushButton, "Cancel", 84, 27, 50, 14},
      }};
  return t;
}

}  // namespace templates
