#include "quillet/image/ui/crop_dlg.h"

#include "libs/platform/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/crop_view.h"
#include "quillet/resources/templates.h"

#include <QEvent>
#include <QKeyEvent>

namespace {
constexpr int kZoomIn = 1031, kZoomOut = 1033, kActualSize = 1035;
constexpr int kStrNone = 22111;
constexpr int kMsgRectangleTooSmall = 22526;
}  // namespace

CCropDlg::CCropDlg(CAGDoc* doc, CGifNode* frame, QWidget* owner)
    : CDialogBase(templates::Crop(), owner), m_doc(doc), m_frame(frame) {
  m_view = new CCropView(this);
  AttachControl(kCropViewId, m_view);
}

CCropDlg::~CCropDlg() = default;

bool CCropDlg::OnInitDialog() {
  if (!m_doc || !m_frame || !m_frame->IsImage() || !m_doc->GetHeader()) return false;
  m_palette = m_frame->MakeLocalPaletteHandle();
  if (!m_palette) {
    const CGifHdr& h = *m_doc->GetHeader();
    const PaletteBlock* global = h.GetPalette();
    const int count = std::clamp(h.ColorCount(), 1, 256);
    m_palette = std::make_unique<platform::CPalette>();
    if (global) m_palette->CreatePalette(std::vector<platform::PALETTEENTRY>(global->entries, global->entries + count));
  }
  int width = 0, height = 0;
  m_frame->GetSize(width, height);
  SetItemText(kIdFrameSize, QStringLiteral("%1x%2").arg(width).arg(height));
  ShowRectangle();
  m_view->SetImage(0x41, 0, m_frame->GetPixels(), width, height, m_palette.get());
  SetItemText(kIdPointer, QStringLiteral("(0, 0)"));
  setWindowTitle(ZoomTitle(windowTitle(), m_view->Zoom()));
  AddToolTips({kZoomIn, kZoomOut, kActualSize});
  m_view->setFocus();
  return true;
}

void CCropDlg::ShowRectangle() {
  const ZRect r = m_view->CropRect();
  m_result = QRect(r.left, r.top, r.Width(), r.Height());
  const bool any = r.Width() != 0 && r.Height() != 0;
  SetItemText(kIdRectangle, any ? QStringLiteral("(%1, %2) - (%3x%4)").arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height())
                                : LoadMessageText(kStrNone));
  EnableItem(win::IDOK, any);
}

void CCropDlg::ShowPointer() {
  const ZPoint p = m_view->ScreenToImage(m_view->PointerPosition());
  const auto& crop = m_view->Crop();
  if (p.x >= 0 && p.x <= crop.Width() && p.y >= 0 && p.y <= crop.Height())
    SetItemText(kIdPointer, QStringLiteral("(%1, %2)").arg(p.x).arg(p.y));
}

void CCropDlg::OnZoom(int id) {
  if (id == kZoomIn) m_view->ZoomIn();
  else if (id == kZoomOut) m_view->ZoomOut();
  else m_view->ActualSize();
  setWindowTitle(ZoomTitle(windowTitle(), m_view->Zoom()));
}

void CCropDlg::OnHelp() { platform::WinHelp(this, Settings().helpFilePath, platform::HELP_CONTEXT, kHelpContext); }

bool CCropDlg::OnCommand(int id, int code) {
  switch (id) {
    case kCropViewId:
      if (code == kNotifyPointerMoved) ShowPointer();
      else if (code == kNotifyCropChanged) ShowRectangle();
      return true;
    case kZoomIn:
    case kZoomOut:
    case kActualSize:
      if (code == win::BN_CLICKED) OnZoom(id);
      return true;
    case 9:
      if (code == win::BN_CLICKED) OnHelp();
      return true;
    default: return CDialogBase::OnCommand(id, code);
  }
}

void CCropDlg::OnOK() {
  // The view keeps at least one pixel each way; a rectangle without one is refused here.
  if (m_result.width() < 1 || m_result.height() < 1) {
    ReportError(this, kMsgRectangleTooSmall, 0, 0, 0, 0, 0, false);
    EnableItem(win::IDOK, false);
    return;
  }
  const ZRect r = m_view->CropRect();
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
