#pragma once
// The picture push buttons of the dialogs (window class ZephIconBtn). The control text
// names the picture: "bitmap;x,y,w,h", a bitmap resource number and the piece of that
// bitmap to show, light grey 0xC0C0C0 transparent. A click is reported to the dialog as
// (id, BN_CLICKED); SetCheck(1) holds the button down; a disabled button is greyed out.
#include "libs/common/ui/picture_button_base.h"

#include <QImage>
#include <QPixmap>
#include <QRect>

namespace dialogs {
class CDialogBase;
}

namespace common {

struct IconPiece {
  int bitmapId = 0;
  QRect rect;  // inside the bitmap
};
// Parses "bitmap;x,y,w,h" (decimal; spaces allowed around the numbers). False for any
// other text, a bitmap number of 0 or less, a negative position or an empty size.
bool ParseIconPiece(const QString& text, IconPiece* out);

// Where the buttons find the program's bitmaps; the program installs its loader at start.
using BitmapLoader = QPixmap (*)(int id);
void SetIconBitmapLoader(BitmapLoader loader);

class CZephIconBtn : public CPictureButtonBase {
  Q_OBJECT
 public:
  explicit CZephIconBtn(const QString& text = {}, QWidget* parent = nullptr);

  // Takes a new control text; false (and no picture) when it does not name a piece of a
  // known bitmap.
  bool SetPieceText(const QString& text);
  const QImage& Picture() const { return m_picture; }

  // A push button has no hover look: at rest it is raised.
  CButtonTracker::Look GetLook() const override;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
};

// Replaces the dialog's placeholder `id` by a picture button made from the template text
// of that control. A text that names no picture gives a blank button (and a warning on
// the console), so the command stays reachable; nullptr only when the template has no `id`.
CZephIconBtn* AttachZephIconBtn(dialogs::CDialogBase& dialog, int id);

// Makes every dialog's IconButton controls picture buttons:
//   dialogs::SetIconButtonFactory(&common::CreateZephIconBtn);
QWidget* CreateZephIconBtn(const QString& text, QWidget* parent);

}  // namespace common
