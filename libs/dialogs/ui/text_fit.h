#pragma once
// Template rectangles were drawn for one system font; the desktop's may be wider. A control
// whose text does not fit is widened into the free room beside it: first to the right up to
// the next control on its row (or its group's or the dialog's edge), then to the left the
// same way. What still does not fit asks the dialog to grow.
#include <QWidget>
#include <vector>

namespace dialogs {

// The width a text control needs for its text with its own font; 0 for controls that show
// no text of their own (edits, lists, pictures) or labels of several lines.
int TextWidthNeeded(const QWidget* control);

// Widens the controls (children of one dialog, `dialogWidth` pixels wide) whose texts do not
// fit; returns how many pixels the dialog must grow for the rest (0 when all fit).
int FitTextControls(const std::vector<QWidget*>& controls, int dialogWidth);

}  // namespace dialogs
