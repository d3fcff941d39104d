#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/app/helpers.h"
#include "quillet/app/messages.h"
#include "quillet/app/settings.h"
#include "quillet/app/ui/options_dlg.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"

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
constexpr int kGrip = 12;  // size grip, pixels
constexpr int kHelpContext = 1057;

}  // namespace

CEditorDlg::CEditorDlg(const QString& commandLinePath, QWidget* owner)
    : CDialogBase(templates::MainEditor(), owner), m_commandLinePath(commandLinePath) {
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
  SetMainWindow(this);
}

CEditorDlg::~CEditorDlg() {
  if (MainWindow() == this) SetMainWindow(nullptr);
}

bool CEditorDlg::OnInitDialog() {
  SetItemInt(1316, Settings().Similarity());
  SetItemText(40619, QStringLiteral("0"));
  EnableItem(1263, false);
  EnableItem(1218, false);
  SetEditLimit(40120, 3);
  SetEditLimit(1316, 3);
  SetSpinRange(1005, 0, 255);
  for (int id : {1004, 1316, 1005}) ShowItem(id, false);

  // Until a file is open the palette shows white and black.
  std::vector<platform::PALETTEENTRY> entries(256);
  entries[0] = {255, 255, 255, 0};
  if (!m_palette.CreatePalette(entries)) {
    ReportError(this, 23004, 1001, 0, 0, 0, 0, false);
    OnCancel();
    return false;
  }
  m_paletteCount = 2;
  m_foreground = 0;
  m_background = 1;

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
  UpdateTitle();
  m_previewing = false;
  return true;
}

bool CEditorDlg::OnCommand(int id, int code) {
  if (!m_ready && id != win::IDCANCEL) return false;
  if (code != win::BN_CLICKED) return CDialogBase::OnCommand(id, code);
  switch (id) {
    case 3: OnOptions(); return true;
    case 9: OnHelp(); return true;
    default: return CDialogBase::OnCommand(id, code);
  }
}

void CEditorDlg::RefreshControls() {
  const bool haveFrames = false;  // no document yet
  for (int id : {12, 10, 1058, 1257}) EnableItem(id, haveFrames);
  for (int id : {1206, 1025, 40504, 40505, 40506, 40503, 40510, 1035, 1031, 1033, 40119, 40120, 40121, 1207,
                 40616, 40615, 40612, 40613, 40614, 40617, 40618, 1208})
    EnableItem(id, haveFrames);
}

QString CEditorDlg::TitleText() const { return QuilletString(22001); }

void CEditorDlg::UpdateTitle() { setWindowTitle(TitleText()); }

void CEditorDlg::OnOptions() {
  COptionsDlg dialog(Settings().ConfirmPaletteOperations(), this);
  if (dialog.DoModal() == win::IDOK) Settings().SetConfirmPaletteOperations(dialog.Confirm());
}

void CEditorDlg::OnHelp() { platform::WinHelp(this, Settings().helpFilePath, platform::HELP_CONTEXT, kHelpContext); }

void CEditorDlg::OnCancel() {
  platform::WinHelp(this, Settings().helpFilePath, platform::HELP_QUIT, 0);
  EndDialog(win::IDCANCEL);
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
  // The size grip: three pairs of diagonal lines, shadow with a highlight beside each.
  QPainter p(this);
  const QPoint corner(width() - 1, height() - 1);
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  for (int i = 0; i < 3; ++i) {
    int offset = 4 * i + 3;
    p.setPen(shadow);
    p.drawLine(corner.x() - offset, corner.y(), corner.x(), corner.y() - offset);
    p.drawLine(corner.x() - offset + 1, corner.y(), corner.x(), corner.y() - offset + 1);
    p.setPen(light);
    p.drawLine(corner.x() - offset - 1, corner.y(), corner.x(), corner.y() - offset - 1);
  }
  (void)kGrip;
}
