/*
 * Shows values of a GIF's header and current frame, and lets the user change looping, delay and
 * removal method. Fill copies them into members, OnInitDialog writes those to the controls, OnOK
 * reads the editable ones back, and Chosen packs the result. While the user types, OnCommand
 * starts a delayed check that rewrites unusable numbers; m_ready and m_rewriting keep the dialog's
 * own writes from starting it.
 */
#include "quillet/app/ui/properties_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/templates.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <cstring>

using namespace quillet;

namespace {
// The removal list: texts in list order; the item data is the disposal method.
constexpr int kRemovalTexts[] = {IDS_BROWSER_DECIDES, IDS_DISPOSAL_KEEP, IDS_DISPOSAL_BACKGROUND,
                                 IDS_DISPOSAL_PREVIOUS};
// Five digits are enough for 65535 but also let 99999 in, so EditValue still has to cap the
// number.
constexpr int kMaxDigits = 5;
// The spin arrows stop here, while a typed number may go up to kValueMax.
constexpr int kSpinMax = 32767;
constexpr int kValueMax = 65535;
const std::vector<int> kToolTipIds = {IDC_PROP_INFINITE, IDC_PROP_LOOP_COUNT, IDC_PROP_DELAY, IDC_PROP_REMOVAL};
}  // namespace

CPropertiesDlg::CPropertiesDlg(QWidget* owner) : CDialogBase(templates::Properties(), owner) {}

// Must run before the dialog opens, since OnInitDialog takes what it shows from these members.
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
  header.GetColors(m_backgroundIndex, 1, &m_backgroundColor);
}

document::FrameProperties CPropertiesDlg::Chosen() const {
  // The loop count is passed on even when looping is infinite; the offset is still the one Fill
  // read.
  return {m_removalMethod, m_left, m_top, m_delay, m_infinite ? 1 : 0, std::clamp(m_loopCount, 0, kValueMax)};
}

bool CPropertiesDlg::OnInitDialog() {
  auto* removal = Item<QComboBox>(IDC_PROP_REMOVAL);
  for (int i = 0; i < 4; ++i) removal->addItem(base::LoadMessageText(kRemovalTexts[i]), i);
  // The extended interface: the down arrow drops the list instead of stepping through it.
  removal->installEventFilter(this);
  // Lets eventFilter see the swatch's paint events and draw the colour itself.
  GetDlgItem(IDC_PROP_BACKGROUND_SWATCH)->installEventFilter(this);
  // findData gives -1 for a method outside 0..3. A frame with method 5 therefore shows the first
  // entry, and OK then stores 0.
  removal->setCurrentIndex(std::max(removal->findData(m_removalMethod), 0));
  for (int id : {IDC_PROP_LOOP_COUNT, IDC_PROP_DELAY}) SetEditLimit(id, kMaxDigits);
  for (int id : {IDC_PROP_LOOP_SPIN, IDC_PROP_DELAY_SPIN}) SetSpinRange(id, 0, kSpinMax);

  SetItemText(IDC_PROP_SCREEN_WIDTH, m_screenWidthText);
  SetItemText(IDC_PROP_SCREEN_HEIGHT, m_screenHeightText);
  SetItemText(IDC_PROP_FRAME_WIDTH, m_frameWidthText);
  SetItemText(IDC_PROP_FRAME_HEIGHT, m_frameHeightText);
  SetItemInt(IDC_PROP_LEFT, m_left);
  SetItemInt(IDC_PROP_TOP, m_top);
  SetItemInt(IDC_PROP_BACKGROUND_INDEX, m_backgroundIndex);
  SetItemInt(IDC_PROP_DELAY, m_delay);
  SetItemInt(IDC_PROP_LOOP_COUNT, m_loopCount);
  CheckItem(IDC_PROP_INFINITE, m_infinite);
  EnableItem(IDC_PROP_LOOP_COUNT, !m_infinite);
  EnableItem(IDC_PROP_LOOP_SPIN, !m_infinite);
  AddToolTips(kToolTipIds);
  // A label's mnemonic leads to the control after it, as in any dialog.
  const auto& controls = Template().controls;
  // Written as i + 1 < size so that an empty template doesn't wrap the unsigned size, and the last
  // control, with none after it, is skipped.
  for (size_t i = 0; i + 1 < controls.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(GetDlgItem(controls[i].id));
    if (label && controls[i].text && std::strchr(controls[i].text, '&'))
      label->setBuddy(GetDlgItem(controls[i + 1].id));
  }
  // Set last, because filling the edits above can report changes, and each would start a
  // one-second wait.
  m_ready = true;
  return true;
}

bool CPropertiesDlg::eventFilter(QObject* watched, QEvent* event) {
  QWidget* swatch = GetDlgItem(IDC_PROP_BACKGROUND_SWATCH);
  if (watched == swatch && event->type() == QEvent::Paint) {
    PaintSwatch(swatch);
    // Reporting the event as handled keeps the control from painting over the swatch.
    return true;
  }
  auto* removal = Item<QComboBox>(IDC_PROP_REMOVAL);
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
  const QColor color(m_backgroundColor.peRed, m_backgroundColor.peGreen, m_backgroundColor.peBlue);
  const QRect r = swatch->rect();
  p.fillRect(r, color);
  p.setPen(palette().color(QPalette::Shadow));  // so that a colour like the dialog's still shows
  // A one-pixel outline reaches one pixel past the rectangle's width and height: for a swatch 20
  // wide, width 19 draws columns 0 to 19.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The edit's number; text that is not one gives the value the dialog opened with.
int CPropertiesDlg::EditValue(int editId, int openingValue) const {
  bool ok = false;
  const int value = GetItemInt(editId, &ok);
  // An empty or negative entry falls back to the opening value; one too large is capped instead,
  // so 70000 gives 65535.
  if (!ok || value < 0) return openingValue;
  return std::min(value, kValueMax);
}

void CPropertiesDlg::ValidateAfterPause(int editId, int openingValue) {
  // Passing false lets keys through during the wait, so the user can go on typing, and each
  // further change starts a wait of its own inside this one. The text is read only afterwards, to
  // check what stands there then.
  base::PumpFor(kValidatePauseMs, false);
  const QString text = GetItemText(editId);
  const QString checked = QString::number(EditValue(editId, openingValue));
  // Surrounding spaces are tolerated, but "007" differs from "7" and is rewritten.
  if (text.trimmed() == checked) return;
  // Without the flag, the change reported for this write would start another pause through
  // OnCommand.
  m_rewriting = true;
  SetItemText(editId, checked);
  m_rewriting = false;
}

bool CPropertiesDlg::OnCommand(int id, int code) {
  if (id == IDC_PROP_INFINITE && code == win::BN_CLICKED) {
    const bool editable = !IsItemChecked(IDC_PROP_INFINITE);
    EnableItem(IDC_PROP_LOOP_COUNT, editable);
    EnableItem(IDC_PROP_LOOP_SPIN, editable);
    return true;
  }
  if ((id == IDC_PROP_LOOP_COUNT || id == IDC_PROP_DELAY) && code == win::EN_CHANGE) {
    // Until OnOK, both members still hold the values from Fill, which makes them the fallback for
    // bad text.
    if (m_ready && !m_rewriting) ValidateAfterPause(id, id == IDC_PROP_LOOP_COUNT ? m_loopCount : m_delay);
    return true;
  }
  return CDialogBase::OnCommand(id, code);
}

void CPropertiesDlg::OnOK() {
  auto* removal = Item<QComboBox>(IDC_PROP_REMOVAL);
  // With no entry selected the data converts to 0, so the method stays within 0..3 in every case.
  m_removalMethod = std::clamp(removal->currentData().toInt(), 0, 3);
  // OK pressed during the pause takes the same checked values the pause would have written.
  m_loopCount = EditValue(IDC_PROP_LOOP_COUNT, m_loopCount);
  // The old member is the fallback and is replaced only after EditValue has returned.
  m_delay = EditValue(IDC_PROP_DELAY, m_delay);
  m_infinite = IsItemChecked(IDC_PROP_INFINITE);
  EndDialog(win::IDOK);
}
