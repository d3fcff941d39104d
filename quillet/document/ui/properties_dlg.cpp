/*
 * Runs the properties dialog on copies of the header's and frame's values. Fill loads the members
 * and must come before OnInitDialog, which puts them into the controls. While the user types,
 * OnCommand starts a delayed check that corrects the edit text; OnOK reads the controls back into
 * the members, and Chosen hands them out as one snapshot. The header and the frame are never
 * written here.
 */
#include "quillet/document/ui/properties_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"
#include "quillet/resources/templates.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <cstring>

namespace {
// The removal list: texts in list order; the item data is the disposal method.
constexpr int kRemovalTexts[] = {22140, 22107, 22108, 22109};
constexpr int kMaxDigits = 5;
// The spin buttons stop at 32767, but a larger number can still be typed, up to kValueMax.
constexpr int kSpinMax = 32767;
constexpr int kValueMax = 65535;
const std::vector<int> kToolTipIds = {CPropertiesDlg::kIdInfinite, CPropertiesDlg::kIdLoopCount,
                                      CPropertiesDlg::kIdDelay, CPropertiesDlg::kIdRemoval};
}  // namespace

CPropertiesDlg::CPropertiesDlg(QWidget* owner) : CDialogBase(templates::Properties(), owner) {}

void CPropertiesDlg::Fill(const CGifHdr& header, const CGifNode& frame) {
  m_screenWidth = header.Width();
  m_screenHeight = header.Height();
  m_screenWidthText = QString::number(m_screenWidth);
  m_screenHeightText = QString::number(m_screenHeight);
  int width = 0, height = 0;
  frame.GetSize(width, height);
  m_frameWidthText = QString::number(width);
  m_frameHeightText = QString::number(height);
  frame.GetOffset(m_left, m_top);
  m_delay = frame.GetDelay();
  m_removalMethod = frame.GetDisposal();
  m_infinite = header.IsInfiniteLoop();
  m_loopCount = header.LoopCount();
  m_backgroundIndex = header.Background();
  header.GetColors(m_backgroundIndex, 1, &m_backgroundColour);
}

// The values follow the field order of FrameProperties. Before OnOK this still returns what Fill
// loaded, and the offset stays as loaded even afterwards.
FrameProperties CPropertiesDlg::Chosen() const {
  return {m_removalMethod, m_left, m_top, m_delay, m_infinite ? 1 : 0, std::clamp(m_loopCount, 0, kValueMax)};
}

bool CPropertiesDlg::OnInitDialog() {
  auto* removal = Item<QComboBox>(kIdRemoval);
  for (int i = 0; i < 4; ++i) removal->addItem(LoadMessageText(kRemovalTexts[i]), i);
  // The extended interface: the down arrow drops the list instead of stepping through it.
  removal->installEventFilter(this);
  GetDlgItem(kIdSwatch)->installEventFilter(this);
  // findData gives -1 for a method not in the list; the first entry is selected then.
  removal->setCurrentIndex(std::max(removal->findData(m_removalMethod), 0));
  for (int id : {kIdLoopCount, kIdDelay}) SetEditLimit(id, kMaxDigits);
  for (int id : {kIdLoopSpin, kIdDelaySpin}) SetSpinRange(id, 0, kSpinMax);

  SetItemText(40116, m_screenWidthText);
  SetItemText(40117, m_screenHeightText);
  SetItemText(40107, m_frameWidthText);
  SetItemText(40109, m_frameHeightText);
  SetItemInt(1010, m_left);
  SetItemInt(1011, m_top);
  SetItemInt(1012, m_backgroundIndex);
  SetItemInt(kIdDelay, m_delay);
  SetItemInt(kIdLoopCount, m_loopCount);
  CheckItem(kIdInfinite, m_infinite);
  EnableItem(kIdLoopCount, !m_infinite);
  EnableItem(kIdLoopSpin, !m_infinite);
  AddToolTips(kToolTipIds);
  // A label's mnemonic leads to the control after it, as in any dialog.
  const auto& controls = Template().controls;
  // Stops one short of the end because each label is paired with the control after it.
  for (size_t i = 0; i + 1 < controls.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(GetDlgItem(controls[i].id));
    if (label && controls[i].text && std::strchr(controls[i].text, '&')) label->setBuddy(GetDlgItem(controls[i + 1].id));
  }
  // Set last, so that change notifications from filling the edits above do not start a validation.
  m_ready = true;
  return true;
}

bool CPropertiesDlg::eventFilter(QObject* watched, QEvent* event) {
  QWidget* swatch = GetDlgItem(kIdSwatch);
  if (watched == swatch && event->type() == QEvent::Paint) {
    PaintSwatch(swatch);
    // Returning true ends the paint event here, so the control does not draw itself over the
    // swatch.
    return true;
  }
  auto* removal = Item<QComboBox>(kIdRemoval);
  if (watched == removal && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && static_cast<QKeyEvent*>(event)->modifiers() == 0) {
    removal->showPopup();
    return true;
  }
  return CDialogBase::eventFilter(watched, event);
}

// The swatch is painted by the dialog over the control's own area (a group box lies under it).
void CPropertiesDlg::PaintSwatch(QWidget* swatch) {
  QPainter p(swatch);
  const QColor colour(m_backgroundColour.peRed, m_backgroundColour.peGreen, m_backgroundColour.peBlue);
  const QRect r = swatch->rect();
  p.fillRect(r, colour);
  p.setPen(palette().color(QPalette::Shadow));  // so that a colour like the dialog's still shows
  // A one-pixel outline reaches one pixel beyond the rectangle's width and height; the shrink
  // keeps the right and bottom edges inside the control.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The edit's number; text that is not one gives the value the dialog opened with.
int CPropertiesDlg::EditValue(int editId, int openingValue) const {
  bool ok = false;
  const int value = GetItemInt(editId, &ok);
  if (!ok || value < 0) return openingValue;
  // Five digits allow up to 99999, so an entry such as 70000 is lowered to 65535.
  return std::min(value, kValueMax);
}

// Events keep running during the pause, so the text is read only afterwards and includes what was
// typed meanwhile. The opening value comes in as a copy, which OnOK cannot change in between.
void CPropertiesDlg::ValidateAfterPause(int editId, int openingValue) {
  PumpFor(kValidatePauseMs, false);
  const QString text = GetItemText(editId);
  const QString checked = QString::number(EditValue(editId, openingValue));
  if (text.trimmed() == checked) return;
  // Setting the text raises another change notification; without this flag OnCommand would answer
  // it with a further pause and check.
  m_rewriting = true;
  SetItemText(editId, checked);
  m_rewriting = false;
}

bool CPropertiesDlg::OnCommand(int id, int code) {
  if (id == kIdInfinite && code == win::BN_CLICKED) {
    const bool editable = !IsItemChecked(kIdInfinite);
    EnableItem(kIdLoopCount, editable);
    EnableItem(kIdLoopSpin, editable);
    return true;
  }
  if ((id == kIdLoopCount || id == kIdDelay) && code == win::EN_CHANGE) {
    // Until OnOK, m_loopCount and m_delay still hold what Fill loaded, which is why they can serve
    // as the fallback for unusable text.
    if (m_ready && !m_rewriting) ValidateAfterPause(id, id == kIdLoopCount ? m_loopCount : m_delay);
    return true;
  }
  return CDialogBase::OnCommand(id, code);
}

void CPropertiesDlg::OnOK() {
  auto* removal = Item<QComboBox>(kIdRemoval);
  // With no current item the data converts to 0, the first method.
  m_removalMethod = std::clamp(removal->currentData().toInt(), 0, 3);
  // OK pressed during the pause takes the same checked values the pause would have written.
  m_loopCount = EditValue(kIdLoopCount, m_loopCount);
  // The old member value is the fallback, so it must be passed in before the assignment replaces
  // it.
  m_delay = EditValue(kIdDelay, m_delay);
  m_infinite = IsItemChecked(kIdInfinite);
  EndDialog(win::IDOK);
}
