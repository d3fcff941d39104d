#include "quillet/image/ui/frame_combo.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "libs/platform/win_types.h"

#include <QAbstractItemView>
#include <QStyle>

#include <algorithm>

namespace {
// The sunken edge of the dropped list, in pixels per side.
constexpr int kEdge = 2;
}  // namespace

CFrameCombo::CFrameCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this] {
    dialogs::NotifyParent(this, win::CBN_SELENDOK);
    dialogs::NotifyParent(this, win::CBN_SELCHANGE);
  });
}

int CFrameCombo::RequiredDropWidth() const {
  const QFontMetrics metrics = view()->fontMetrics();
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
  int width = widest + 2 * kEdge + 1;
  // The dropped list holds maxVisibleItems() rows; more entries than that scroll.
  if (count() > maxVisibleItems()) width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return width;
}

void CFrameCombo::UpdateDroppedWidth() {
  const int required = RequiredDropWidth();
  view()->setMinimumWidth(width() < required ? required : 0);
}

int CFrameCombo::DroppedWidth() const { return std::max(width(), view()->minimumWidth()); }

void CFrameCombo::showPopup() {
  UpdateDroppedWidth();
  QComboBox::showPopup();
}
