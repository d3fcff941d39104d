/*
 * Builds the main editor window, gives it a usable state before a file is open, and keeps its
 * title and layout current. The constructor attaches the custom child widgets to the template's
 * controls and connects the save object to the compatibility report and the optimiser.
 * OnInitDialog then hands those children a two-colour palette and sets m_ready, which lets
 * commands and resizes through. A file named on the command line is opened only after that, by a
 * queued call. The children work on m_palette and the document by pointer, so the order of setup
 * and teardown matters.
 */
#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/common_strings.h"
#include "libs/common/ui/image_list.h"
#include "libs/common/ui/zeph_icon_btn.h"
#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/app/ui/dlg_compat_report.h"
#include "quillet/app/ui/editor_optimize.h"
#include "quillet/app/ui/options_dlg.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/icon_button.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/image/ui/tool_cursors.h"
#include "quillet/palette/ui/color_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

using namespace quillet;

namespace {

// Controls that follow the right edge, and those that follow the bottom edge.
const int kMoveRight[] = {ID_OPTIMIZE, ID_PREVIEW, ID_SAVE_AS, ID_EXIT, ID_OPTIONS, ID_HELP};
// LayOut shifts these by the change in height and skips ids that have no control. A control in
// neither list keeps its place, except IDC_IMAGE, which takes up the growth in both directions.
const int kMoveDown[] = {IDC_TRANSPARENT,
                         IDC_TRANSPARENT_INDEX,
                         IDC_TRANSPARENT_SPIN,
                         IDC_TRANSPARENT_SWATCH,
                         ID_APPLY_TRANSPARENT_TO_ALL,
                         IDC_PALETTE_TYPE,
                         IDC_PALETTE,
                         ID_PALETTE_SAVE,
                         ID_PALETTE_LOAD,
                         ID_PALETTE_ADD_COLOR,
                         ID_PALETTE_DELETE_COLOR,
                         ID_PALETTE_REPLACE_COLOR,
                         ID_PALETTE_SORT,
                         ID_PALETTE_GRADIENT,
                         IDC_RED_LABEL,
                         IDC_GREEN_LABEL,
                         IDC_BLUE_LABEL,
                         IDC_RED,
                         IDC_GREEN,
                         IDC_BLUE,
                         IDC_COLOR_SWATCH,
                         IDC_COLOR_COUNT_LABEL,
                         IDC_COLOR_COUNT};
const std::vector<int> kToolTipIds = {ID_OPEN,
                                      IDC_FRAME_LIST,
                                      ID_PREVIOUS_FRAME,
                                      ID_NEXT_FRAME,
                                      ID_FILE_PROPERTIES,
                                      ID_TOOL_PEN,
                                      ID_TOOL_SELECT_FILL,
                                      ID_TOOL_FILL,
                                      ID_TOOL_CROP,
                                      ID_TOOL_ERASER,
                                      ID_UNDO,
                                      ID_REDO,
                                      ID_ZOOM_IN,
                                      ID_ZOOM_OUT,
                                      ID_ACTUAL_SIZE,
                                      IDC_FOREGROUND_SWATCH,
                                      IDC_BACKGROUND_SWATCH,
                                      ID_SWAP_COLORS,
                                      IDC_SIMILARITY,
                                      IDC_PALETTE,
                                      ID_PALETTE_SAVE,
                                      ID_PALETTE_LOAD,
                                      ID_PALETTE_ADD_COLOR,
                                      ID_PALETTE_DELETE_COLOR,
                                      ID_PALETTE_REPLACE_COLOR,
                                      ID_PALETTE_GRADIENT,
                                      ID_PALETTE_SORT,
                                      IDC_TRANSPARENT,
                                      IDC_TRANSPARENT_INDEX,
                                      IDC_TRANSPARENT_SWATCH,
                                      ID_APPLY_TRANSPARENT_TO_ALL,
                                      IDC_PALETTE_TYPE};

// The palette buttons: bitmap, number of images in it, and the buttons by image index.
struct PaletteButtons {
  int bitmap;
  int count;
  // Unused places hold 0. AttachChildren skips the zeros while MakeImageLists stops at count, so
  // count has to equal the number of ids that are not 0, and those must come first.
  int ids[3];
};
const PaletteButtons kPaletteButtons[3] = {
    {292, 2, {ID_PALETTE_SAVE, ID_PALETTE_LOAD, 0}},
    {293, 3, {ID_PALETTE_ADD_COLOR, ID_PALETTE_DELETE_COLOR, ID_PALETTE_REPLACE_COLOR}},
    {294, 2, {ID_PALETTE_GRADIENT, ID_PALETTE_SORT, 0}}};

}  // namespace

CEditorDlg::CEditorDlg(const QString& commandLinePath, QWidget* owner)
    : CDialogBase(templates::MainEditor(), owner), m_commandLinePath(commandLinePath), m_saves(base::Settings()) {
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
  base::SetMainWindow(this);
  common::SetIconBitmapLoader(&LoadBitmapResource);
  // Must come before InstallDesktopHandling, which puts an event filter on the viewport of
  // m_image.
  AttachChildren();
  InstallDesktopHandling();
  InstallFrameListMenu();
  // The callback captures this window, which is fine because m_saves is a member and goes with it.
  // It returns false when the user stops the save.
  m_saves.SetCompatibilityReport(
      [this](const document::CompatibilityProblems& p) { return editor::RunCompatReport(p, this); });
  m_saves.SetMessageOwner(this);
  InstallOptimizeAfterSave(m_saves, this);
}

// Qt deletes child widgets in the QWidget destructor, after the members of this class are gone.
// The image view therefore has to drop its document pointer here, while the document still exists.
CEditorDlg::~CEditorDlg() {
  // The children refer to the document and the working palette: let them go first.
  if (m_image) m_image->SetDocument(nullptr);
  // Clears the registration only if it is still this window's, so that another window registered
  // in the meantime stays registered.
  if (base::MainWindow() == this) base::SetMainWindow(nullptr);
}

// Creates the widgets that the rest of the class reaches through its member pointers, such as
// m_image and m_frames. Each is parented to the dialog, so Qt owns it and the pointers here do
// not.
void CEditorDlg::AttachChildren() {
  for (const dialogs::ControlTemplate& c : Template().controls)
    if (c.kind == dialogs::ControlKind::IconButton) common::AttachZephIconBtn(*this, c.id);

  m_frames = new CFrameCombo(this);
  AttachControl(IDC_FRAME_LIST, m_frames);

  m_paletteWnd = new CPaletteWnd(this);
  m_paletteWnd->SetStyle(CPaletteWnd::kMultiSelStyle);
  AttachControl(IDC_PALETTE, m_paletteWnd);
  // The palette window is given a function rather than a result, so it can ask for the usage of
  // whatever is shown at that moment.
  m_paletteWnd->SetUsageSource([this] { return PaletteUsageShown(); });

  m_image = new CImageEditWnd(this);
  AttachControl(IDC_IMAGE, m_image);
  m_image->SetUndoHost(this);

  m_fgSwatch = new CIndexSwatch(this);
  m_bgSwatch = new CIndexSwatch(this);
  m_trSwatch = new CIndexSwatch(this);
  AttachControl(IDC_FOREGROUND_SWATCH, m_fgSwatch);
  AttachControl(IDC_BACKGROUND_SWATCH, m_bgSwatch);
  AttachControl(IDC_TRANSPARENT_SWATCH, m_trSwatch);
  m_colorWnd = new CColorWnd1(this);
  AttachControl(IDC_COLOR_SWATCH, m_colorWnd);
  m_colorWnd->setCursor(image::ToolCursor(IDCUR_PICK));  // a click picks a colour for the entry

  for (const PaletteButtons& group : kPaletteButtons)
    for (int id : group.ids)
      if (id) {
        // The button's own command id also serves as the id of its text. Its picture is set later,
        // in MakeImageLists.
        auto* button = new CIconButton(base::LoadMessageText(id), this);
        AttachControl(id, button);
      }
  // The foreground swatch is drawn over the background one, as the template lays them out.
  m_fgSwatch->raise();
}

// Cuts each group's bitmap into count images and gives image i to the button at ids[i]; in the
// second group ID_PALETTE_REPLACE_COLOR gets image 2. The buttons must already be attached. They
// receive a plain pointer, and m_lists keeps the ownership.
void CEditorDlg::MakeImageLists() {
  for (int i = 0; i < 3; ++i) {
    const PaletteButtons& group = kPaletteButtons[i];
    m_lists[i] = std::make_unique<common::CImageList>();
    m_lists[i]->Create(LoadBitmapResource(group.bitmap), group.count);
    for (int index = 0; index < group.count; ++index)
      if (auto* button = Item<CIconButton>(group.ids[index])) button->SetImageList(m_lists[i].get(), index);
  }
}

// m_ready stays false during this work, so OnCommand and resizeEvent ignore what the setup itself
// sets off. The palette must exist before the swatches and the palette window are pointed at it.
bool CEditorDlg::OnInitDialog() {
  SetItemInt(IDC_SIMILARITY, base::Settings().Similarity());
  SetItemText(IDC_COLOR_COUNT, QStringLiteral("0"));
  MakeImageLists();
  EnableItem(ID_UNDO, false);
  EnableItem(ID_REDO, false);
  // Three characters are enough for a palette index, which goes up to 255.
  SetEditLimit(IDC_TRANSPARENT_INDEX, 3);
  SetEditLimit(IDC_SIMILARITY, 3);
  SetSpinRange(IDC_SIMILARITY_SPIN, 0, 255);
  for (int id : {IDC_SIMILARITY_LABEL, IDC_SIMILARITY, IDC_SIMILARITY_SPIN}) ShowItem(id, false);

  // Until a file is open the palette shows white and black.
  std::vector<platform::PALETTEENTRY> entries(2);
  // Only white needs to be written: the vector zeroes its entries, so entry 1 is already black.
  entries[0] = {255, 255, 255, 0};
  if (!m_palette.CreatePalette(entries)) {
    // Without a palette the dialog is cancelled before any child has been given one, and m_ready
    // stays false.
    base::ReportError(this, {.id = IDS_CANNOT_CREATE_PALETTE, .secondId = common::kStrOutOfMemory});
    OnCancel();
    return false;
  }
  m_paletteCount = 2;
  m_paletteWnd->SetPalette(2, &m_palette, false);
  // These indices must match those given to the swatches and the image view below: 0 is the white
  // entry and 1 the black one.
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

  for (int id : {IDC_RED, IDC_GREEN, IDC_BLUE}) SetItemText(id, QStringLiteral("0"));
  EnableItem(IDC_COLOR_SWATCH, false);

  CenterOverOwner();
  // The size at this point becomes both the smallest size allowed and the base from which LayOut
  // measures its first change. Both must be set before m_ready, because resizeEvent calls LayOut
  // from then on.
  m_minSize = size();
  m_lastSize = size();
  AddToolTips(kToolTipIds);
  SetAccelerators({{QKeySequence(Qt::Key_Plus), ID_ZOOM_IN},
                   {QKeySequence(Qt::Key_Minus), ID_ZOOM_OUT},
                   {QKeySequence(Qt::CTRL | Qt::Key_O), ID_OPEN}});
  RefreshControls();
  m_ready = true;
  setMinimumSize(m_minSize);
  // The file named on the command line opens once the window is up, so that what the open
  // has to say (a damaged file, a missing one) stands over the window it belongs to.
  if (!m_commandLinePath.isEmpty())
    QMetaObject::invokeMethod(
        this, [this] { ShowFile(m_commandLinePath); }, Qt::QueuedConnection);
  UpdateTitle();
  m_previewing = false;
  return true;
}

// A positive zoom is a magnification and a negative one a divisor: 3 gives " - (3X)" and -2 gives
// " - (1/2X)". Without a document the title is the program name alone.
QString CEditorDlg::TitleText() const {
  QString title = QuilletString(IDS_APP_TITLE);
  if (!m_doc) return title;
  const int zoom = m_image->Zoom();
  return zoom < 0 ? title + QStringLiteral(" - (1/%1X)").arg(-zoom) : title + QStringLiteral(" - (%1X)").arg(zoom);
}

void CEditorDlg::UpdateTitle() { setWindowTitle(TitleText()); }

void CEditorDlg::OnOptions() {
  COptionsDlg dialog(base::Settings().ConfirmPaletteOperations(), this);
  // The setting is written only on OK, so leaving the dialog any other way keeps the old choice.
  if (dialog.DoModal() == win::IDOK) base::Settings().SetConfirmPaletteOperations(dialog.Confirm());
}

void CEditorDlg::OnHelp() {
  platform::WinHelp(this, base::Settings().helpFilePath, platform::HELP_CONTEXT, HID_MAIN_EDITOR);
}

void CEditorDlg::changeEvent(QEvent* event) {
  CDialogBase::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    const bool active = isActiveWindow();
    m_image->SetActive(active);
    // A drag under way is given up when the window loses activation, since the mouse release that
    // would end it may go to another window.
    if (!active) m_image->CancelDrag();
  }
}

void CEditorDlg::resizeEvent(QResizeEvent* event) {
  CDialogBase::resizeEvent(event);
  if (!m_ready) return;
  LayOut(event->size());
}

// Moves controls by the difference from the last size laid out, not from the template. Going from
// 600 x 400 to 650 x 420 shifts the right-hand group by 50 and the lower group by 20, and the
// picture grows by 50 x 20.
void CEditorDlg::LayOut(const QSize& size) {
  // A size below the minimum is ignored and m_lastSize is left alone, so the next accepted size is
  // still measured from where the controls really are.
  if (size.width() < m_minSize.width() || size.height() < m_minSize.height()) return;
  const int dx = size.width() - m_lastSize.width();
  const int dy = size.height() - m_lastSize.height();
  for (int id : kMoveRight)
    if (QWidget* w = GetDlgItem(id)) w->move(w->pos() + QPoint(dx, 0));
  for (int id : kMoveDown)
    if (QWidget* w = GetDlgItem(id)) w->move(w->pos() + QPoint(0, dy));
  if (QWidget* picture = GetDlgItem(IDC_IMAGE)) picture->resize(picture->size() + QSize(dx, dy));
  // Recorded only after the moves; if it were left out, the next resize would apply the same shift
  // again.
  m_lastSize = size;
  // The size grip is painted relative to the corner, so the whole window is redrawn to remove it
  // from its old place.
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
    // The offsets are 3, 7 and 11 pixels from the corner. Each step draws dark lines at offset and
    // offset - 1 and a light one at offset + 1, so the first group covers 2, 3 and 4.
    const int offset = 4 * i + 3;
    p.setPen(shadow);
    p.drawLine(corner.x() - offset, corner.y(), corner.x(), corner.y() - offset);
    p.drawLine(corner.x() - offset + 1, corner.y(), corner.x(), corner.y() - offset + 1);
    p.setPen(light);
    p.drawLine(corner.x() - offset - 1, corner.y(), corner.x(), corner.y() - offset - 1);
  }
}
