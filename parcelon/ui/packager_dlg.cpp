/*
 * Fills the packager's controls, keeps the chosen options in members while the user works, and
 * runs the file dialogs; validation and the build belong to OnOK. Notifications enter through
 * OnCommand, which sends edit changes to OnEditChange and button clicks to OnButton. These update
 * the members from which the size label, the drawings and the package are made. The browse methods
 * write only to an edit, and OnEditChange stores the path. Start-up order matters: the style list
 * must be filled before InitControls, whose last step reads its selection.
 */
#include "parcelon/ui/packager_dlg.h"

#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/win_help.h"
#include "libs/platform/strings.h"
#include "libs/platform/win_types.h"
#include "parcelon/authoring_window.h"
#include "parcelon/package_writer.h"
#include "parcelon/packager_options.h"
#include "parcelon/parcelon_icon.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/parcelon_templates.h"
#include "parcelon/style_files.h"
#include "parcelon/ui/draw_area.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>

namespace parcelon {
namespace {

// EnableStyleControls switches these together: they are usable only with a style chosen and the
// manual size selected.
const int kSizeControls[] = {IDC_WIDTH, IDC_HEIGHT, IDC_PIXELS_LABEL, IDC_X_LABEL, IDC_SIZE_RANGE_LABEL};

int ScreenDpiX() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? int(s->logicalDotsPerInchX()) : 96;
}

// Only the last suffix is replaced: /a/cat.v2.gif gives /a/cat.v2.exe. A bare cat.gif gives
// ./cat.exe, because QFileInfo reports its path as a dot.
QString WithExeExtension(const QString& path) {
  QFileInfo info(path);
  return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".exe");
}

}  // namespace

// The start folder has to be taken here, since FillStyleList later changes the current folder
// while OnOK still resolves typed relative paths against the old one.
CPackagerDlg::CPackagerDlg(bool exportMode, const QString& gifPath, const QString& programFolder, QWidget* owner)
    : CDialogBase(PackagerTemplate(), owner), m_export(exportMode), m_programFolder(programFolder),
      m_startFolder(QDir::currentPath()) {
  if (!m_programFolder.endsWith(QLatin1Char('/'))) m_programFolder += QLatin1Char('/');
  m_gifPath = gifPath;
  // The callbacks read the members afresh at each repaint, so a changed option needs no more than
  // update(). The dialog owns the areas as their parent.
  m_preview = new CDrawArea(this, [this](QPainter& p, const QRect& r) { PaintPreview(p, r); });
  m_fontText = new CDrawArea(this, [this](QPainter& p, const QRect& r) { PaintFontText(p, r); });
  m_swatch = new CDrawArea(this, [this](QPainter& p, const QRect& r) { PaintSwatch(p, r); });
  AttachControl(IDC_PREVIEW, m_preview);
  AttachControl(IDC_FONT_TEXT, m_fontText);
  AttachControl(IDC_SWATCH, m_swatch);
  // Each pair of radio buttons is its own group, as the templates' group styles make them.
  m_loopGroup = new QButtonGroup(this);
  // Qt treats radio buttons with the same parent as one exclusive set, so without groups picking a
  // size could clear the loop choice.
  m_loopGroup->addButton(Item<QAbstractButton>(IDC_LOOP_FOREVER));
  m_loopGroup->addButton(Item<QAbstractButton>(IDC_LOOP_COUNT_RADIO));
  m_sizeGroup = new QButtonGroup(this);
  m_sizeGroup->addButton(Item<QAbstractButton>(IDC_DEFAULT_SIZE));
  m_sizeGroup->addButton(Item<QAbstractButton>(IDC_MANUAL_SIZE));
  // Passed on by hand as EN_CHANGE so that typing here ends in OnEditChange, which enforces the
  // length limit.
  if (auto* message = Item<QPlainTextEdit>(IDC_MESSAGE)) {
    connect(message, &QPlainTextEdit::textChanged, this, [this] { Notify(IDC_MESSAGE, win::EN_CHANGE); });
  }
  SetAccelerators({{QKeySequence(Qt::Key_F1), IDC_HELP}});
  setWindowIcon(ParcelonIcon());
  // A label's '&' marks the mnemonic of the edit below it.
  Item<QLabel>(1040)->setBuddy(GetDlgItem(IDC_GIF_EDIT));
  Item<QLabel>(1041)->setBuddy(GetDlgItem(IDC_SOUND_EDIT));
  Item<QLabel>(1042)->setBuddy(GetDlgItem(IDC_OUTPUT_EDIT));
}

QString CPackagerDlg::Caption() const {
  return platform::LoadString(m_export ? IDS_CAPTION_EXPORT : IDS_CAPTION_PARCELON);
}

// Plain MB_OK, which is zero in the Windows values, gets the exclamation icon, while MB_YESNO |
// MB_ICONQUESTION passes unchanged. The result is the button pressed; callers compare it with
// IDYES.
int CPackagerDlg::ShowMessage(const QString& text, unsigned style) {
  // The exclamation icon unless a button set or an icon of its own is given.
  if ((style & (win::MB_TYPEMASK | win::MB_ICONMASK)) == win::MB_OK) style |= win::MB_ICONEXCLAMATION;
  return dialogs::Modal().MessageBox(this, text, Caption(), style);
}

// The font, constants and flags are set before the style list, so they hold their defaults even
// when the list cannot be filled and InitControls is skipped.
bool CPackagerDlg::OnInitDialog() {
  if (m_export) setWindowTitle(platform::LoadString(IDS_CAPTION_EXPORT));
  setWindowIcon(QIcon(LogoPath(m_programFolder)));
  m_font = DefaultMessageFont(ScreenDpiX());
  m_pointSize = kDefaultPointSize;
  // FillTrailer starts from a fresh trailer at each OK and copies the constants from this member.
  SetTrailerConstants(m_constants);
  m_sharedFlags = win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST;
  if (!FillStyleList()) {
    dialogs::Modal().MessageBox(this, platform::LoadString(IDS_CHDIR_FAILED), platform::LoadString(IDS_CAPTION_ERROR),
                                win::MB_OK | win::MB_ICONEXCLAMATION);
    return true;  // the dialog runs without its lists and defaults
  }
  InitControls();
  return true;
}

bool CPackagerDlg::FillStyleList() {
  // The current folder becomes the style folder and stays there.
  if (!QDir::setCurrent(m_programFolder)) return false;
  auto* list = Item<QListWidget>(IDC_STYLE_LIST);
  // Blocked so that clearing and filling the list do not run OnStyleSelected halfway; InitControls
  // calls it once the other controls are set.
  QSignalBlocker block(list);
  list->clear();
  // This entry takes row 0, so a row number doubles as m_styleIndex and the first real style is 1.
  list->addItem(platform::LoadString(IDS_NO_STYLE));
  // The user's imported styles are listed even when the program has no style folder.
  QDir::setCurrent(StyleFolder(m_programFolder));
  list->addItems(ListStyles(m_programFolder));
  list->setCurrentRow(0);
  return true;
}

void CPackagerDlg::InitControls() {
  // One string holds all position names, divided by '@'; a trailing '@' adds no blank entry. Their
  // order must fit PositionCodeOfEntry, which turns an entry's index into the stored code.
  const QStringList positions = platform::LoadString(IDS_POSITIONS).split(QLatin1Char('@'), Qt::SkipEmptyParts);
  for (int id : {IDC_FIRST_POSITION, IDC_LAST_POSITION}) {
    auto* combo = Item<QComboBox>(id);
    combo->addItems(positions);
    combo->setCurrentIndex(0);
  }
  for (int id : {IDC_GIF_EDIT, IDC_SOUND_EDIT, IDC_OUTPUT_EDIT}) SetEditLimit(id, kMaxPathChars);
  SetEditLimit(IDC_URL, kMaxUrlChars);
  SetItemText(IDC_MESSAGE, QString());
  if (m_export) {
    Item<QLineEdit>(IDC_GIF_EDIT)->setReadOnly(true);
    SetItemText(IDC_GIF_EDIT, m_gifPath);
    EnableItem(IDC_GIF_BROWSE, false);
    // The package is proposed beside the animation: /a/cat.gif gives /a/cat.exe.
    SetItemText(IDC_OUTPUT_EDIT, WithExeExtension(m_gifPath));
    m_outputFolder = m_sharedFolder = QFileInfo(m_gifPath).path();
  } else if (!m_gifPath.isEmpty()) {
    SetItemText(IDC_GIF_EDIT, m_gifPath);
  }
  SetItemInt(IDC_LOOP_COUNT, 0);
  CheckItem(IDC_LOOP_COUNT_RADIO, true);
  EnableItem(IDC_LOOP_COUNT, true);
  CheckItem(IDC_URL_CHECK, false);
  EnableItem(IDC_URL, false);
  // The output is a .exe and the person it is sent to most likely uses Windows.
  CheckItem(IDC_TARGET_WINDOWS, true);
  CheckItem(IDC_CENTRE, false);
  EnableItem(IDC_FIRST_POSITION, true);
  EnableItem(IDC_LAST_POSITION, true);
  CheckItem(IDC_DEFAULT_SIZE, true);
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // Half the shorter screen side, so a 1920 x 1080 screen gives 540 for both fields.
  const int half = s ? std::min(s->geometry().width(), s->geometry().height()) / 2 : 384;
  SetItemInt(IDC_WIDTH, half);
  SetItemInt(IDC_HEIGHT, half);
  // Must come last: it reads the list row, the size choice and the texts set above to enable the
  // style controls and work out the first size label.
  OnStyleSelected();
}

void CPackagerDlg::EnableStyleControls() {
  const bool chosen = m_styleIndex != 0;
  for (int id : {IDC_MESSAGE, IDC_FONT, IDC_DEFAULT_SIZE, IDC_MANUAL_SIZE}) EnableItem(id, chosen);
  const bool manual = chosen && IsItemChecked(IDC_MANUAL_SIZE);
  for (int id : kSizeControls) EnableItem(id, manual);
}

// Row -1, Qt's value for no current row, counts as no style. m_styleName then keeps its old text,
// so test m_styleIndex before using the name, as StylePath does.
void CPackagerDlg::OnStyleSelected() {
  auto* list = Item<QListWidget>(IDC_STYLE_LIST);
  const int row = list->currentRow();
  if (row <= 0) {
    m_styleIndex = 0;
  } else {
    m_styleIndex = row;
    m_styleName = list->item(row)->text();
  }
  EnableStyleControls();
  RedrawStyleAreas();
  UpdateSizeLabel();
}

void CPackagerDlg::RedrawStyleAreas() {
  m_preview->update();
  m_fontText->update();
  m_swatch->update();
}

QString CPackagerDlg::StylePath() const {
  return m_styleIndex ? StyleFilePath(m_programFolder, m_styleName) : QString();
}

// Everything is gathered anew at each call, so callers need only store their change first. Texts
// count in UTF-8 bytes, the form OnOK packs: one "é" adds 2.
void CPackagerDlg::UpdateSizeLabel() {
  SizeInputs in;
  in.programFolder = m_programFolder;
  in.target = Target();
  in.gifPath = m_gifPath;
  in.soundPath = m_soundPath;
  in.stylePath = StylePath();
  // Follows the same rule as the logo flag in FillTrailer, which is 1 outside export mode.
  in.standalone = !m_export;
  in.urlBytes = uint64_t(GetItemText(IDC_URL).toUtf8().size());
  in.messageBytes = uint64_t(GetItemText(IDC_MESSAGE).toUtf8().size());
  SetItemText(IDC_SIZE_LABEL, SizeLabelText(EstimatePackageSize(in)));
}

PackageTarget CPackagerDlg::Target() const {
  return IsItemChecked(IDC_TARGET_LINUX) ? PackageTarget::Linux : PackageTarget::Windows;
}

// The check box and radio cases read the control's present state instead of the code, so a
// repeated notification does no harm.
bool CPackagerDlg::OnCommand(int id, int code) {
  if (code == win::EN_CHANGE) return OnEditChange(id);
  const bool click = code == win::BN_CLICKED;
  switch (id) {
    case IDC_STYLE_LIST:
      if (code == win::LBN_SELCHANGE) OnStyleSelected();
      return true;
    case IDC_FIRST_POSITION:
    case IDC_LAST_POSITION:
      if (code == win::CBN_SELCHANGE) {
        const uint32_t position = PositionCodeOfEntry(Item<QComboBox>(id)->currentIndex());
        (id == IDC_FIRST_POSITION ? m_firstPosition : m_lastPosition) = position;
      }
      return true;
    case IDC_HELP:
    case IDC_GIF_BROWSE:
    case IDC_SOUND_BROWSE:
    case IDC_OUTPUT_BROWSE:
    case IDC_FONT:
    case IDC_IMPORT:
      if (click) OnButton(id);
      return true;
    case IDC_CENTRE:
      // Only the lists are disabled; the stored positions stay. FillTrailer overrides them while
      // the box is ticked, so clearing it brings the earlier choice back.
      EnableItem(IDC_FIRST_POSITION, !IsItemChecked(IDC_CENTRE));
      EnableItem(IDC_LAST_POSITION, !IsItemChecked(IDC_CENTRE));
      return true;
    case IDC_LOOP_FOREVER:
    case IDC_LOOP_COUNT_RADIO: EnableItem(IDC_LOOP_COUNT, IsItemChecked(IDC_LOOP_COUNT_RADIO)); return true;
    case IDC_URL_CHECK: EnableItem(IDC_URL, IsItemChecked(IDC_URL_CHECK)); return true;
    case IDC_TARGET_WINDOWS:
    case IDC_TARGET_LINUX:
      UpdateSizeLabel();  // the two players differ in size
      return true;
    case IDC_DEFAULT_SIZE:
    case IDC_MANUAL_SIZE:
      EnableStyleControls();
      m_preview->update();
      return true;
    default: return CDialogBase::OnCommand(id, code);
  }
}

void CPackagerDlg::OnButton(int id) {
  switch (id) {
    case IDC_HELP: ShowHelp(); break;
    case IDC_GIF_BROWSE:
      if (!m_export) BrowseGif();  // the GIF is fixed when exporting
      break;
    case IDC_SOUND_BROWSE: BrowseSound(); break;
    case IDC_OUTPUT_BROWSE: BrowseOutput(); break;
    case IDC_FONT: ChooseMessageFont(); break;
    case IDC_IMPORT: ImportStyle(); break;
  }
}

bool CPackagerDlg::OnEditChange(int id) {
  switch (id) {
    case IDC_GIF_EDIT:
      // In export mode the path given to the constructor stays in force, even when InitControls
      // writes it into the edit.
      if (!m_export) m_gifPath = GetItemText(id);
      UpdateSizeLabel();
      return true;
    case IDC_SOUND_EDIT:
      m_soundPath = GetItemText(id);
      UpdateSizeLabel();
      return true;
    case IDC_OUTPUT_EDIT: m_outputPath = GetItemText(id); return true;
    case IDC_MESSAGE: {
      auto* edit = Item<QPlainTextEdit>(IDC_MESSAGE);
      if (edit->toPlainText().size() > kMaxMessageChars) {  // the edit holds 255 characters
        // setPlainText raises textChanged again, but the nested call finds the text within the
        // limit and stops there. It also puts the cursor at the start, hence the move to the end.
        edit->setPlainText(edit->toPlainText().left(kMaxMessageChars));
        edit->moveCursor(QTextCursor::End);
      }
      UpdateSizeLabel();
      return true;
    }
    case IDC_URL: UpdateSizeLabel(); return true;
    // Typing "5" on the way to "500" is below 50 and asks for no repaint.
    case IDC_WIDTH:
    case IDC_HEIGHT:
      // The preview follows the typed size once both numbers are valid.
      if (ParseRangedInt(GetItemText(IDC_WIDTH), 50, 1000, nullptr) &&
          ParseRangedInt(GetItemText(IDC_HEIGHT), 50, 1000, nullptr))
        m_preview->update();
      return true;
    default: return false;
  }
}

void CPackagerDlg::OnCancel() {
  if (m_export) Authoring().Enable(true);
  EndDialog(win::IDCANCEL);
}

void CPackagerDlg::ShowHelp() {
  // Parcelon's own page in its program folder (Parcelon.html); WinHelp says so when it is missing.
  platform::WinHelp(this, m_programFolder + QStringLiteral("Parcelon.hlp"), platform::HELP_CONTEXT, HID_PACKAGER);
}

// Cancelling returns no value and leaves the edit alone, as in the other browse methods.
void CPackagerDlg::BrowseGif() {
  dialogs::FileDialogRequest r;
  r.owner = this;
  r.title = platform::LoadString(IDS_SELECT_ANIMATION);
  r.filter = platform::LoadString(IDS_FILTER_GIF);
  r.defaultExtension = QStringLiteral("gif");
  r.initialPath = m_sharedFolder;
  r.flags = m_sharedFlags;
  if (auto chosen = dialogs::Modal().FileDialog(r)) SetItemText(IDC_GIF_EDIT, chosen->path);
}

void CPackagerDlg::BrowseSound() {
  m_sharedFlags = win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST;
  dialogs::FileDialogRequest r;
  r.owner = this;
  r.title = platform::LoadString(IDS_SELECT_SOUND);
  r.filter = platform::LoadString(IDS_FILTER_SOUND);
  r.initialPath = m_sharedFolder;
  r.flags = m_sharedFlags;
  if (auto chosen = dialogs::Modal().FileDialog(r)) SetItemText(IDC_SOUND_EDIT, chosen->path);
}

void CPackagerDlg::BrowseOutput() {
  // OFN_FILEMUSTEXIST is left out because the package usually does not exist yet.
  m_sharedFlags = win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST;
  dialogs::FileDialogRequest r;
  r.owner = this;
  r.save = true;
  r.filter = platform::LoadString(IDS_FILTER_EXE);
  r.defaultExtension = QStringLiteral("exe");
  const QString name = m_export ? QFileInfo(WithExeExtension(m_gifPath)).fileName() : QStringLiteral("exe.exe");
  // Without an output folder the bare name is passed, which leaves the starting folder to the
  // dialog.
  r.initialPath = m_outputFolder.isEmpty() ? name : m_outputFolder + QLatin1Char('/') + name;
  r.flags = m_sharedFlags;
  if (auto chosen = dialogs::Modal().FileDialog(r)) SetItemText(IDC_OUTPUT_EDIT, chosen->path);
}

}  // namespace parcelon
