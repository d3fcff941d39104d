/*
 * Runs the dialog in which a rectangle is placed over one frame, and keeps the result for the
 * caller. OnInitDialog hands the frame's pixels and a palette to the child view. From then on the
 * view owns the rectangle and sends notifications, which OnCommand turns into updates of the
 * read-outs. m_result is a copy, refreshed by ShowRectangle and once more in OnOK, so the
 * rectangle can be read without asking the view.
 */
#include "quillet/image/ui/crop_dlg.h"

#include "libs/dialogs/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/crop_view.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/templates.h"

#include <QEvent>
#include <QKeyEvent>

using namespace image;

using namespace quillet;

CCropDlg::CCropDlg(CAGDoc* doc, CGifNode* frame, QWidget* owner)
    : CDialogBase(templates::Crop(), owner), m_doc(doc), m_frame(frame) {
  m_view = new CCropView(this);
  AttachControl(IDC_CROP_VIEW, m_view);
}

CCropDlg::~CCropDlg() = default;

bool CCropDlg::OnInitDialog() {
  // Fails before anything is dereferenced; the header test here is what lets the palette fallback
  // below use GetHeader() unchecked.
  if (!m_doc || !m_frame || !m_frame->IsImage() || !m_doc->GetHeader()) return false;
  m_palette = m_frame->MakeLocalPaletteHandle();
  if (!m_palette) {
    const CGifHdr& h = *m_doc->GetHeader();
    const document::PaletteBlock* global = h.GetPalette();
    // Keeps the copied range between 1 and 256 entries: a count of 0 still copies one, 300 copies
    // 256.
    const int count = std::clamp(h.ColorCount(), 1, 256);
    m_palette = std::make_unique<platform::CPalette>();
    if (global) m_palette->CreatePalette(std::vector<platform::PALETTEENTRY>(global->entries, global->entries + count));
  }
  int width = 0, height = 0;
  m_frame->GetSize(width, height);
  SetItemText(IDC_CROP_FRAME_SIZE, QStringLiteral("%1x%2").arg(width).arg(height));
  // Sets the read-out and the OK button before the view has a picture; SetImage then sends
  // QN_CROP_CHANGED, which leads back here with the starting rectangle.
  ShowRectangle();
  m_view->SetImage(0x41, 0, m_frame->GetPixels(), width, height, m_palette.get());
  SetItemText(IDC_CROP_POINTER, QStringLiteral("(0, 0)"));
  setWindowTitle(base::ZoomTitle(windowTitle(), m_view->Zoom()));
  AddToolTips({ID_ZOOM_IN, ID_ZOOM_OUT, ID_ACTUAL_SIZE});
  m_view->setFocus();
  return true;
}

// Copies the view's rectangle into m_result and allows OK only when it has an area. Left 10, top
// 5, right 30, bottom 25 reads "(10, 5) - (20x20)".
void CCropDlg::ShowRectangle() {
  const PixelBox r = m_view->CropRect();
  m_result = QRect(r.left, r.top, r.Width(), r.Height());
  const bool any = r.Width() != 0 && r.Height() != 0;
  SetItemText(IDC_CROP_RECTANGLE,
              any ? QStringLiteral("(%1, %2) - (%3x%4)").arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height())
                  : base::LoadMessageText(IDS_NONE));
  EnableItem(win::IDOK, any);
}

void CCropDlg::ShowPointer() {
  const ZPoint p = m_view->ScreenToImage(m_view->PointerPosition());
  const auto& crop = m_view->Crop();
  // Both ends are included, so with a width of 100 an x of 100 is still shown; at 101 the previous
  // text stays.
  if (p.x >= 0 && p.x <= crop.Width() && p.y >= 0 && p.y <= crop.Height())
    SetItemText(IDC_CROP_POINTER, QStringLiteral("(%1, %2)").arg(p.x).arg(p.y));
}

void CCropDlg::OnZoom(int id) {
  if (id == ID_ZOOM_IN) m_view->ZoomIn();
  else if (id == ID_ZOOM_OUT) m_view->ZoomOut();
  else m_view->ActualSize();
  setWindowTitle(base::ZoomTitle(windowTitle(), m_view->Zoom()));
}

void CCropDlg::OnHelp() { platform::WinHelp(this, base::Settings().helpFilePath, platform::HELP_CONTEXT, HID_CROP); }

bool CCropDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDC_CROP_VIEW:
      if (code == QN_CROP_POINTER_MOVED) ShowPointer();
      else if (code == QN_CROP_CHANGED) ShowRectangle();
      return true;
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_ACTUAL_SIZE:
      if (code == win::BN_CLICKED) OnZoom(id);
      return true;
    case ID_HELP:
      if (code == win::BN_CLICKED) OnHelp();
      return true;
    default: return CDialogBase::OnCommand(id, code);
  }
}

void CCropDlg::OnOK() {
  // The view keeps at least one pixel each way; a rectangle without one is refused here.
  if (m_result.width() < 1 || m_result.height() < 1) {
    base::ReportError(this, {.id = IDS_CROP_TOO_SMALL});
    EnableItem(win::IDOK, false);
    return;
  }
  // Read again from the view before EndDialog, so that Result() matches the rectangle at the
  // moment of closing.
  const PixelBox r = m_view->CropRect();
  m_result = QRect(r.left, r.top, r.Width(), r.Height());
  EndDialog(win::IDOK);
}

void CCropDlg::changeEvent(QEvent* event) {
  CDialogBase::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) m_view->SetActive(isActiveWindow());
}

void CCropDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    OnHelp();
    return;
  }
  CDialogBase::keyPressEvent(event);
}
