#pragma once
// Dialog templates as data: the controls of a dialog with id, kind, text and rectangle in
// dialog units. Kept free of widgets so the tables can be checked without a window.
#include <QRect>
#include <vector>

namespace dialogs {

enum class ControlKind {
  PushButton,
  DefPushButton,
  CheckBox,
  AutoRadio,
  GroupBox,
  Label,  // static text
  Edit,
  ReadOnlyEdit,
  NumberEdit,  // edit that takes digits only
  MultiLineEdit,
  Spin,      // up-down control, buddy of the edit before it
  DropList,  // drop-down list combo
  ListBox,
  Progress,
  Frame,       // etched frame / plain static rectangle
  IconButton,  // picture button; text "bitmap;x,y,w,h" names the piece of a bitmap
  Custom,      // placeholder a custom control is attached to
};

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;  // UTF-8; nullptr for none
  int x, y, cx, cy;  // dialog units
};

struct DialogTemplate {
  int id;
  const char* caption;
  int cx, cy;  // dialog units
  bool resizable;
  std::vector<ControlTemplate> controls;
};

// Classic base units: 6 × 13 pixels, so x·6/4 and y·13/8.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;
inline int DluToPixelsX(int x) { return x * kBaseUnitX / 4; }
inline int DluToPixelsY(int y) { return y * kBaseUnitY / 8; }
inline QRect DluToPixels(int x, int y, int cx, int cy) {
  return QRect(DluToPixelsX(x), DluToPixelsY(y), DluToPixelsX(cx), DluToPixelsY(cy));
}

}  // namespace dialogs
