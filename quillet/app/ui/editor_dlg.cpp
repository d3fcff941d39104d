#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/ui/image_list.h"
#include "libs/common/ui/zeph_icon_btn.h"
#include "libs/platform/modal.h"
#include "libs/platform/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/app/ui/options_dlg.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/icon_button.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/color_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

// Controls that follow the right edge, and those that follow the bottom edge.
const int kMoveRight[] = {12, 1058, 10, 2, 3, 9};
const int kMoveDown[] = {40119, 40120, 40121, 40507, 1207, 40622, 1045, 40616, 40615, 40612, 40613, 40614,
                         40618, 40617, 40603, 40606, 40609, 40604, 40605, 40607, 40602, 40620, 40619};
const std::vector<int> kToolTipIds = {1256,  1318,  1206,  1025,  1257,  40504, 40505, 40506, 40510, 40503, 1263,
                                      1218,  1031,  1033,  1035,  40508, 40509, 1208,  1316,  1045,  40616, 40615,
                                      40612, 40613, 40614, 40617, 40618, 40119, 40120, 40507, 1207,  40622};
constexpr int kHelpContext = 1057;

// The palette buttons: bitmap, number of images in it, and the buttons by image index.
struct PaletteButtons {
  int bitmap;
  int count;
  int ids[3];
};
const PaletteButtons kPaletteButtons[3] = {{292, 2, {40616, 40615, 0}},
                                           {293, 3, {40612, 40613, 40614}},
                                           {294, 2, {40617, 40618, 0}}};

}  // namespace

CEditorDlg::CEditorDlg(const QString& commandLinePath, QWidget* owner)
    : CDialogBase(templates::MainEditor(), owner), m_commandLinePath(commandLinePath) {
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
  SetMainWindow(this);
  common::SetIconBitmapLoader(&LoadBitmapResource);
  AttachChildren();
}

CEditorDlg::~CEditorDlg() {
  // The children refer to the document and the working palette: let them go first.
  if (m_image) m_image->SetDocument(nullptr);
  docstate::SetCurrentFrameSource(nullptr);
  if (MainWindow() == this) SetMainWindow(nullptr);
}

void CEditorDlg::AttachChildren() {
  for (const platform::ControlTemplate& c : Template().controls)
    if (c.kind == platform::ControlKind::IconButton) common::AttachZephIconBtn(*this, c.id);

  m_frames = new CFrameCombo(this);
  AttachControl(1318, m_frames);

  m_paletteWnd = new CPaletteWnd(this);
  m_paletteWnd->SetStyle(CPaletteWnd::kMultiSelStyle);
  AttachControl(1045, m_paletteWnd);

  m_image = new CImageEditWnd(this);
  AttachControl(1106, m_image);
  m_image->SetUndoHost(this);

  m_fgSwatch = new CIndexSwatch(this);
  m_bgSwatch = new CIndexSwatch(this);
  m_trSwatch = new CIndexSwatch(this);
  AttachControl(40508, m_fgSwatch);
  AttachControl(40509, m_bgSwatch);
  AttachControl(40507, m_trSwatch);
  m_colorWnd = new CColorWnd1(this);
  AttachControl(40602, m_colorWnd);

  for (const PaletteButtons& group : kPaletteButtons)
    for (int id : group.ids)
      if (id) {
        auto* button = new CIconButton(LoadMessageText(id), this);
        AttachControl(id, button);
      }
  // The foreground swatch is drawn over the background one, as the template lays them out.
  m_fgSwatch->raise();
}

void CEditorDlg::MakeImageLists() {
  for (int i = 0; i < 3; ++i) {
    const PaletteButtons& group = kPaletteButtons[i];
    m_lists[i] = std::make_unique<common::CImageList>();
    m_lists[i]->Create(LoadBitmapResource(group.bitmap), group.count);
    for (int index = 0; index < group.count; ++index)
      if (auto* button = Item<CIconButton>(group.ids[index])) button->SetImageList(m_lists[i].get(), index);
  }
}

bool CEditorDlg::OnInitDialog() {
  SetItemInt(1316, Settings().Similarity());
  SetItemText(40619, QStringLiteral("0"));
  MakeImageLists();
  EnableItem(1263, false);
  EnableItem(1218, false);
  SetEditLimit(40120, 3);
  SetEditLimit(1316, 3);
  SetSpinRange(1005, 0, 255);
  for (int id : {1004, 1316, 1005}) ShowItem(id, false);

  // Until a file is open the palette shows white and black.
  std::vector<platform::PALETTEENTRY> entries(2);
  entries[0] = {255, 255, 255, 0};
  if (!m_palette.CreatePalette(entries)) {
    ReportError(this, 23004, 1001, 0, 0, 0, 0, false);
    OnCancel();
    return false;
  }
  m_paletteCount = 2;
  m_paletteWnd->SetPalette(2, &m_palette, false);
  m_foreground = 0;
  m_background = 1;
  m_fgSwatch->SetPalette(&m_palette, 2);
  m_fgSwatch->SetIndex(0);
  m_bgSwatch->SetPalette(&m_palette, 2);
  m_bgSwatch->SetIndex(1);
  m_trSwatch->SetPalette(&m_palette, 2);
  m_trSwatch->SetIndex(1);
  m_image->SetForeground(0);
  m_image->SetBackground(1);

  for (int id : {40604, 40605, 40607}) SetItemText(id, QStringLiteral("0"));
  EnableItem(40602, false);

  CenterOverOwner();
  m_minSize = size();
  m_lastSize = size();
  AddToolTips(kToolTipIds);
  SetAccelerators({{QKeySequence(Qt::Key_Plus), 1031},
                   {QKeySequence(Qt::Key_Minus), 1033},
                   {QKeySequence(Qt::CTRL | Qt::Key_O), 1256}});
  RefreshControls();
  m_ready = true;
  setMinimumSize(m_minSize);
  if (!m_commandLinePath.isEmpty()) ShowFile(m_commandLinePath);
  UpdateTitle();
  m_previewing = false;
  return true;
}

bool CEditorDlg::OnCommand(int id, int code) {
  if (!m_ready && id != win::IDCANCEL) return false;
  bool handled = true;
  switch (id) {
    case 1318:
      if (code == win::CBN_SELENDOK) ShowFrame(m_frames->currentIndex(), false);
      break;
    case 1206: OnPreviousFrame(); break;
    case 1025: OnNextFrame(); break;
    case 40503:
    case 40504:
    case 40505:
    case 40506: SelectTool(id); break;
    case 40510: OnCrop(); break;
    case 40507:
    case 40508:
    case 40509: OnSwatch(id, code); break;
    case 1106:
      if (code == 13) UpdateUndoButtons();
      else if (code == 15) OnPicked();
      break;
    case 1045:
      if (code == CPaletteWnd::kSelChanged) OnPaletteSelection();
      break;
    case 1031:
    case 1033:
    case 1035: OnZoom(id); break;
    case 1263: OnUndoRedo(false); break;
    case 1218: OnUndoRedo(true); break;
    case 1316:
      if (code == win::EN_CHANGE) OnSimilarityChanged();
      break;
    case 1256: OnOpen(); break;
    case 10: OnSaveAs(); break;
    case 3: OnOptions(); break;
    case 9: OnHelp(); break;
    case 1257:
      if (code == win::BN_CLICKED) OnProperties();
      break;
    case 12:
    case 1058:
    case 40612:
    case 40613:
    case 40614:
    case 40615:
    case 40616:
    case 40617:
    case 40618:
      if (code == win::BN_CLICKED) NotAvailableYet(id);
      break;
    case 1208:
      if (code == win::BN_CLICKED) OnSwapColors();
      break;
    case 1207:
      if (code == win::BN_CLICKED) OnApplyTransparentToAll();
      break;
    case 40119:
      if (code == win::BN_CLICKED) OnTransparentSwitch();
      break;
    case 40120:
      if (code == win::EN_CHANGE) OnTransparentEdited();
      break;
    default: handled = CDialogBase::OnCommand(id, code);
  }
  UpdateSimilarityVisibility();
  return handled;
}

void CEditorDlg::NotAvailableYet(int id) {
  platform::Modal().MessageBox(this,
                               QStringLiteral("\"%1\" is not available in this version yet.")
                                   .arg(LoadMessageText(id).isEmpty() ? GetItemText(id).remove('&') : LoadMessageText(id)),
                               QuilletString(22001), win::MB_ICONASTERISK);
}

QString CEditorDlg::TitleText() const {
  QString title = QuilletString(22001);
  if (!m_doc) return title;
  const int zoom = m_image->Zoom();
  return zoom < 0 ? title + QStringLiteral(" - (1/%1X)").arg(-zoom) : title + QStringLiteral(" - (%1X)").arg(zoom);
}

void CEditorDlg::UpdateTitle() { setWindowTitle(TitleText()); }

void CEditorDlg::OnOptions() {
  COptionsDlg dialog(Settings().ConfirmPaletteOperations(), this);
  if (dialog.DoModal() == win::IDOK) Settings().SetConfirmPaletteOperations(dialog.Confirm());
}

void CEditorDlg::OnHelp() { platform::WinHelp(this, Settings().helpFilePath, platform::HELP_CONTEXT, kHelpContext); }

void CEditorDlg::changeEvent(QEvent* event) {
  CDialogBase::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    const bool active = isActiveWindow();
    m_image->SetActive(active);
    if (!active) m_image->CancelDrag();
  }
}

void CEditorDlg::resizeEvent(QResizeEvent* event) {
  CDialogBase::resizeEvent(event);
  if (!m_ready) return;
  LayOut(event->size());
}

void CEditorDlg::LayOut(const QSize& size) {
  if (size.width() < m_minSize.width() || size.height() < m_minSize.height()) return;
  const int dx = size.width() - m_lastSize.width();
  const int dy = size.height() - m_lastSize.height();
  for (int id : kMoveRight)
    if (QWidget* w = GetDlgItem(id)) w->move(w->pos() + QPoint(dx, 0));
  for (int id : kMoveDown)
    if (QWidget* w = GetDlgItem(id)) w->move(w->pos() + QPoint(0, dy));
  if (QWidget* picture = GetDlgItem(1106)) picture->resize(picture->size() + QSize(dx, dy));
  m_lastSize = size;
  update();
}

void CEditorDlg::paintEvent(QPaintEvent* event) {
  CDialogBase::paintEvent(event);
  // The size grip: three pairs of diagonal lines 4 pixels apart, each with a highlight beside it.
  QPainter p(this);
  const QPoint corner(width() - 1, height() - 1);
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  for (int i = 0; i < 3; ++i) {
    const int offset = 4 * i + 3;
    p.setPen(shadow);
    p.drawLine(corner.x() - offset, corner.y(), corner.x(), corner.y() - offset);
    p.drawLine(corner.x() - offset + 1, corner.y(), corner.x(), corner.y() - offset + 1);
    p.setPen(light);
    p.drawLine(corner.x() - offset - 1, corner.y(), corner.x(), corner.y() - offset - 1);
  }
}
