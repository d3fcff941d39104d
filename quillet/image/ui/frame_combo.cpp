#include "quillet/image/ui/frame_combo.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>

using namespace quillet;

namespace {
// The sunken edge of the dropped list, in pixels per side.
constexpr int kEdge = 2;

// Draws the dropped list's entries as the style's own delegate does, the chosen range
// highlighted. While a range is chosen, the entry under the mouse or the arrow keys outside
// it gets only an outline, so it is not taken for one of the chosen frames.
class CRangeDelegate : public QStyledItemDelegate {
 public:
  CRangeDelegate(QAbstractItemDelegate* styled, const CFrameSelection& selection, QObject* parent)
      : QStyledItemDelegate(parent), m_styled(styled), m_selection(selection) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!m_selection.IsRange()) {
      m_styled->paint(painter, option, index);
      return;
    }
    const bool chosen = m_selection.Contains(index.row());
    const bool pointed = option.state & QStyle::State_Selected;  // the popup's current entry
    QStyleOptionViewItem shown(option);
    shown.state.setFlag(QStyle::State_Selected, chosen);
    m_styled->paint(painter, shown, index);
    if (pointed && !chosen) {
      painter->save();
      painter->setPen(option.palette.color(QPalette::Highlight));
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
      painter->restore();
    }
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return m_styled->sizeHint(option, index);
  }

 private:
  QAbstractItemDelegate* m_styled;  // the combo's own, parented to it
  const CFrameSelection& m_selection;
};

std::optional<image::FrameStep> StepOfKey(const QKeyEvent* event) {
  if (event->modifiers() != Qt::ShiftModifier) return std::nullopt;
  switch (event->key()) {
    case Qt::Key_Up: return image::FrameStep::kPrevious;
    case Qt::Key_Down: return image::FrameStep::kNext;
    case Qt::Key_Home: return image::FrameStep::kFirst;
    case Qt::Key_End: return image::FrameStep::kLast;
    default: return std::nullopt;
  }
}

// The number an item's text starts with ("%d: name"), the frame's place in the file.
QString ItemNumber(const QString& text) { return text.section(QLatin1Char(':'), 0, 0); }

}  // namespace

CFrameCombo::CFrameCombo(QWidget* parent) : QComboBox(parent) {
  view()->setItemDelegate(new CRangeDelegate(view()->itemDelegate(), m_selection, this));
  // Ahead of the popup's own filter, which closes the list on any click in it.
  view()->installEventFilter(this);
  view()->viewport()->installEventFilter(this);
  connect(this, &QComboBox::activated, this, [this](int item) {
    ChooseOne(item);
    dialogs::NotifyParent(this, win::CBN_SELENDOK);
    dialogs::NotifyParent(this, win::CBN_SELCHANGE);
  });
  connect(this, &QComboBox::currentIndexChanged, this, [this](int item) {
    if (!m_extending) ChooseOne(item);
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
  // Zero drops a minimum left over from an earlier, longer set of entries.
  view()->setMinimumWidth(width() < required ? required : 0);
}

int CFrameCombo::DroppedWidth() const { return std::max(width(), view()->minimumWidth()); }

void CFrameCombo::showPopup() {
  UpdateDroppedWidth();
  QComboBox::showPopup();
}

void CFrameCombo::KeepSelection(document::FrameRange frames) {
  if (frames.first < 0 || frames.last >= count() || frames.first > frames.last) return;
  m_selection.Keep(frames, currentIndex());
  view()->viewport()->update();
  update();
}

QString CFrameCombo::ClosedText() const {
  if (!m_selection.IsRange()) return currentText();
  const document::FrameRange r = m_selection.Range();
  return QuilletString(IDS_FRAME_RANGE)
      .arg(ItemNumber(itemText(r.first)), ItemNumber(itemText(r.last)))
      .arg(m_selection.Size());
}

void CFrameCombo::ChooseOne(int item) {
  m_selection.Collapse(std::max(0, item));
  view()->viewport()->update();
  update();
}

void CFrameCombo::ExtendTo(int item) {
  if (item < 0 || item >= count()) return;
  m_selection.ExtendTo(item);
  m_extending = true;
  setCurrentIndex(item);
  m_extending = false;
  view()->setCurrentIndex(model()->index(item, modelColumn()));
  view()->viewport()->update();
  update();
  // The frame shown follows the end that moved, as a plain choice would show it.
  dialogs::NotifyParent(this, win::CBN_SELENDOK);
  dialogs::NotifyParent(this, win::CBN_SELCHANGE);
}

bool CFrameCombo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view()->viewport()) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ShiftModifier) {
        // The range grows on the release, where a plain click would choose; the list stays open.
        if (type == QEvent::MouseButtonRelease) {
          const QModelIndex at = view()->indexAt(mouse->position().toPoint());
          if (at.isValid()) ExtendTo(at.row());
        }
        return true;
      }
    }
  } else if (watched == view() && event->type() == QEvent::KeyPress) {
    if (const std::optional<image::FrameStep> step = StepOfKey(static_cast<QKeyEvent*>(event))) {
      ExtendTo(image::StepTarget(m_selection.Shown(), *step, count()));
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void CFrameCombo::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<image::FrameStep> step = StepOfKey(event)) {
    ExtendTo(image::StepTarget(m_selection.Shown(), *step, count()));
    return;
  }
  QComboBox::keyPressEvent(event);
}

void CFrameCombo::paintEvent(QPaintEvent* event) {
  if (!m_selection.IsRange()) {
    QComboBox::paintEvent(event);
    return;
  }
  // As QComboBox paints itself, with the range for the current item's text.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText = ClosedText();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
