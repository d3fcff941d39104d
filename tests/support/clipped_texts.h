#pragma once
// Finds the texts of a shown window that do not fit their controls, measured with the font
// each control really uses: labels, check boxes, radio buttons, push buttons, and the columns
// of item views (a file dialog's size and date columns).
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>
#include <QWidget>
#include <string>
#include <vector>

namespace testsupport {

struct ClippedText {
  QString text;
  int needed;     // pixels the text needs
  int available;  // pixels the control gives it
};

inline std::string Describe(const std::vector<ClippedText>& clipped) {
  std::string s;
  for (const ClippedText& c : clipped) {
    s += '"';
    s += c.text.toStdString();
    s += "\" needs " + std::to_string(c.needed) + " px, has " + std::to_string(c.available) + "\n";
  }
  return s;
}

namespace detail {

// The text as shown: a single '&' marks a mnemonic and takes no room.
inline QString Shown(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

inline void CheckLabel(QLabel* label, std::vector<ClippedText>& out) {
  if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull()) return;
  const QString shown = label->buddy() ? Shown(label->text()) : label->text();
  const QRect area = label->contentsRect().marginsRemoved(
      QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
  const QFontMetrics fm(label->font());
  if (label->wordWrap()) {
    // A wrapping label is cut when a word is wider than it or its lines do not fit its height
    // (a rectangle shorter than one line still shows that line).
    const int spacing = fm.lineSpacing();
    const int lines = std::max(1, (area.height() + spacing / 2) / spacing);
    for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
      if (fm.horizontalAdvance(word) > area.width()) {
        out.push_back({shown, fm.horizontalAdvance(word), area.width()});
        return;
      }
    const int height = fm.boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap, shown).height();
    if ((height + spacing / 2) / spacing > lines)
      out.push_back({shown, fm.horizontalAdvance(shown), area.width() * lines});
    return;
  }
  int needed = 0;
  for (const QString& line : shown.split(QLatin1Char('\n'))) needed = std::max(needed, fm.horizontalAdvance(line));
  if (needed > area.width()) out.push_back({shown, needed, area.width()});
}

inline void CheckButton(QAbstractButton* button, std::vector<ClippedText>& out) {
  if (button->text().isEmpty()) return;
  const QString shown = Shown(button->text());
  int needed = 0;
  if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
    needed = button->sizeHint().width();
  } else if (qobject_cast<QPushButton*>(button)) {
    // The text, the style's button margin and its frame on both sides (what the style's size
    // hint adds, without its minimum width for short texts).
    const QStyle* style = button->style();
    needed = QFontMetrics(button->font()).horizontalAdvance(shown) +
             style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  } else {
    return;
  }
  if (needed > button->width()) out.push_back({shown, needed, button->width()});
}

inline void CheckColumns(QTreeView* view, std::vector<ClippedText>& out) {
  QAbstractItemModel* model = view->model();
  if (!model) return;
  const QModelIndex root = view->rootIndex();
  const QFontMetrics fm(view->font());
  const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  for (int column = 0; column < model->columnCount(root); ++column) {
    if (view->isColumnHidden(column)) continue;
    const int width = view->header()->sectionSize(column);
    for (int row = 0; row < model->rowCount(root); ++row) {
      const QModelIndex index = model->index(row, column, root);
      const QString text = index.data().toString();
      // The first column also shows the item's icon.
      const int icon = index.data(Qt::DecorationRole).isNull() ? 0 : view->iconSize().width() + padding;
      const int needed = fm.horizontalAdvance(text) + padding + icon;
      if (needed > width) {
        out.push_back({text, needed, width});
        break;  // one row per column says enough
      }
    }
  }
}

}  // namespace detail

inline std::vector<ClippedText> FindClippedTexts(QWidget* window) {
  std::vector<ClippedText> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) detail::CheckLabel(label, out);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) detail::CheckButton(button, out);
    else if (auto* tree = qobject_cast<QTreeView*>(w)) detail::CheckColumns(tree, out);
  }
  return out;
}

}  // namespace testsupport
