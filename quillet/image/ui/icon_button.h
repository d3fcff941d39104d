#pragma once
// The flat picture buttons of the palette commands: drawn from an image list, raised while
// the pointer hovers, sunken while pressed or checked, embossed when disabled. A click
// (release with the pointer inside) is reported to the dialog as (id, BN_CLICKED).
#include "libs/common/ui/image_list.h"
#include "libs/common/ui/picture_button_base.h"

#include <QString>

class CIconButton : public common::CPictureButtonBase {
  Q_OBJECT
 public:
  // Tool tips are cut to this many characters.
  static constexpr int kMaxToolTip = 79;

  // `windowText` is the control's text in its template: it becomes the tool-tip text.
  explicit CIconButton(const QString& windowText = {}, QWidget* parent = nullptr);

  // Draws image `index` of `list`, which the caller keeps alive (nullptr: the button's own,
  // empty list, so the tool-tip text is shown instead).
  void SetImageList(const common::CImageList* list, int index);
  const QString& ToolTipText() const { return m_toolTipText; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage CurrentImage() const;
  void DrawText(QPainter& painter, const QRect& area);

  QString m_toolTipText;
  static constexpr int kBorderWidth = 1;
  const common::CImageList* m_imageList = nullptr;
  common::CImageList m_ownImageList;
  int m_imageIndex = 0;
};
