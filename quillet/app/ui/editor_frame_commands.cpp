// The frame commands of the frame list: its context menu and its keys (Delete, Ctrl+D,
// Alt+Up, Alt+Down). The document does the work (frame_edits.h) and hands back the undo
// step; the window records it, refills the list and shows the frame the command names.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/common_strings.h"
#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/frame_edits.h"
#include "quillet/document/frame_ranges.h"
#include "quillet/document/gif_node.h"
#include "quillet/image/frame_selection.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/optimize/frame_import.h"
#include "quillet/optimize/frame_png.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <optional>

using namespace quillet;

namespace {

struct FrameCommand {
  int id;
  int text;
  QKeyCombination key;  // with the frame list focused; none for the commands without one
  int rangeText = 0;    // the text while several frames are chosen; 0: the same text
};

const FrameCommand kFrameCommands[] = {
    {ID_FRAMES_DELETE, IDS_FRAMES_DELETE, QKeyCombination(Qt::Key_Delete), IDS_FRAMES_DELETE_RANGE},
    {ID_FRAMES_DUPLICATE, IDS_FRAMES_DUPLICATE, QKeyCombination(Qt::CTRL, Qt::Key_D), IDS_FRAMES_DUPLICATE_RANGE},
    {ID_FRAMES_MOVE_EARLIER, IDS_FRAMES_MOVE_EARLIER, QKeyCombination(Qt::ALT, Qt::Key_Up)},
    {ID_FRAMES_MOVE_LATER, IDS_FRAMES_MOVE_LATER, QKeyCombination(Qt::ALT, Qt::Key_Down)},
    {ID_FRAMES_REVERSE, IDS_FRAMES_REVERSE, QKeyCombination()},
    {ID_FRAMES_SET_DELAY, IDS_FRAMES_SET_DELAY, QKeyCombination()},
    {ID_FRAMES_INSERT, IDS_FRAMES_INSERT, QKeyCombination()},
    {ID_FRAMES_EXPORT_PNG, IDS_FRAMES_EXPORT_PNG, QKeyCombination()},
};

// The frame commands' own dialogs: run through the scripted seam first (tests), else their own
// loop; Help and F1 open the manual at the frame commands, as every dialog of the editor does.
class CFrameCommandDlg : public QDialog {
 public:
  explicit CFrameCommandDlg(QWidget* owner) : QDialog(owner) {}
  // True for OK.
  bool Run() {
    if (const std::optional<int> scripted = dialogs::Modal().RunDialog(*this)) return *scripted == QDialog::Accepted;
    return exec() == QDialog::Accepted;
  }

 protected:
  QDialogButtonBox* AddButtons() {
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CFrameCommandDlg::ShowHelp);
    return buttons;
  }
  // F1 is this dialog's, not a shortcut of the editor behind it.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && IsHelpKey(static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
    return QDialog::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (IsHelpKey(event)) {
      ShowHelp();
      return;
    }
    QDialog::keyPressEvent(event);
  }

 private:
  static bool IsHelpKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier;
  }
  void ShowHelp() {
    platform::WinHelp(this, base::Settings().helpFilePath, platform::HELP_CONTEXT, HID_FRAME_COMMANDS);
  }
};

// Which frames and what delay: two lines of text, read by the same parser as quillet-cli's.
class CFrameDelayDlg : public CFrameCommandDlg {
 public:
  CFrameDelayDlg(QWidget* owner, const QString& frames, int delay) : CFrameCommandDlg(owner) {
    setWindowTitle(QuilletString(IDS_DELAY_TITLE));
    auto* form = new QFormLayout(this);
    m_frames = new QLineEdit(frames, this);
    m_frames->setObjectName(QStringLiteral("frames"));
    m_delay = new QLineEdit(QString::number(delay), this);
    m_delay->setObjectName(QStringLiteral("delay"));
    form->addRow(QuilletString(IDS_DELAY_FRAMES), m_frames);
    form->addRow(QuilletString(IDS_DELAY_VALUE), m_delay);
    form->addRow(AddButtons());
    m_delay->setFocus();
    m_delay->selectAll();
  }
  QString Frames() const { return m_frames->text(); }
  QString Delay() const { return m_delay->text(); }

 private:
  QLineEdit* m_frames;
  QLineEdit* m_delay;
};

// Which frames go out as PNG and which pixels: two pairs of choices; the folder is asked next.
// The first choice is the frames chosen in the list: this frame, or the range ("3-9") given.
class CFrameExportDlg : public CFrameCommandDlg {
 public:
  CFrameExportDlg(QWidget* owner, const QString& range) : CFrameCommandDlg(owner) {
    setWindowTitle(QuilletString(IDS_EXPORT_PNG_TITLE));
    auto* layout = new QVBoxLayout(this);
    const QString chosen =
        range.isEmpty() ? QuilletString(IDS_EXPORT_PNG_CURRENT) : QuilletString(IDS_EXPORT_PNG_SELECTED).arg(range);
    m_current =
        AddChoice(layout, QStringLiteral("current"), chosen, QStringLiteral("all"), QuilletString(IDS_EXPORT_PNG_ALL));
    m_composed = AddChoice(layout, QStringLiteral("composed"), QuilletString(IDS_EXPORT_PNG_COMPOSED),
                           QStringLiteral("raw"), QuilletString(IDS_EXPORT_PNG_RAW));
    layout->addWidget(AddButtons());
  }
  bool CurrentOnly() const { return m_current->isChecked(); }
  optimize::FramePixels Pixels() const {
    return m_composed->isChecked() ? optimize::FramePixels::kComposed : optimize::FramePixels::kRaw;
  }

 private:
  // Two radio buttons in a box of their own (so each pair excludes only itself); the first is
  // the default and is handed back.
  QRadioButton* AddChoice(QVBoxLayout* layout, const QString& firstName, const QString& firstText,
                          const QString& secondName, const QString& secondText) {
    auto* box = new QGroupBox(this);
    auto* column = new QVBoxLayout(box);
    auto* first = new QRadioButton(firstText, box);
    first->setObjectName(firstName);
    first->setChecked(true);
    auto* second = new QRadioButton(secondText, box);
    second->setObjectName(secondName);
    column->addWidget(first);
    column->addWidget(second);
    layout->addWidget(box);
    return first;
  }

  QRadioButton* m_current;
  QRadioButton* m_composed;
};

}  // namespace

void CEditorDlg::InstallFrameListMenu() {
  m_frames->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_frames, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (!m_doc || m_frames->count() == 0) return;
    QMenu menu(this);
    for (const FrameCommand& c : kFrameCommands) {
      const int text = m_frames->Selection().IsRange() && c.rangeText ? c.rangeText : c.text;
      QAction* action =
          menu.addAction(QuilletString(text), this, [this, id = c.id] { OnCommand(id, win::BN_CLICKED); });
      action->setObjectName(QString::number(c.id));
      const document::FrameRange chosen = m_frames->Selection().Range();
      const int count = m_frames->count();
      // Deleting every frame is refused, as deleting the last one is.
      if (c.id == ID_FRAMES_DELETE) action->setEnabled(m_frames->Selection().Size() < count);
      if (c.id == ID_FRAMES_MOVE_EARLIER) action->setEnabled(image::MoveTarget(chosen, -1, count) >= 0);
      if (c.id == ID_FRAMES_MOVE_LATER) action->setEnabled(image::MoveTarget(chosen, +1, count) >= 0);
      if (c.id == ID_FRAMES_REVERSE) action->setEnabled(count > 1);
    }
    menu.exec(m_frames->mapToGlobal(at));
  });
  for (const FrameCommand& c : kFrameCommands) {
    if (c.key == QKeyCombination()) continue;
    auto* shortcut = new QShortcut(QKeySequence(c.key), m_frames);
    shortcut->setContext(Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id = c.id] { OnCommand(id, win::BN_CLICKED); });
  }
}

// The commands act on the frames chosen in the list (the frame shown when only it is); those
// that keep their frames chosen say where they went.
void CEditorDlg::OnFrameCommand(int id) {
  const int count = m_frames->count();
  if (!m_doc || count == 0) return;
  const int current = std::max(0, m_frames->currentIndex());
  const CFrameSelection& selection = m_frames->Selection();
  const document::FrameRange chosen = selection.Range();
  document::FrameEditResult result;
  std::optional<document::FrameRange> keep;
  switch (id) {
    case ID_FRAMES_DELETE: result = document::DeleteFrames(*m_doc, {chosen}, current); break;
    case ID_FRAMES_DUPLICATE:
      result = document::DuplicateFrames(*m_doc, chosen, current);
      if (selection.IsRange()) keep = image::Shifted(chosen, selection.Size());  // the copies
      break;
    case ID_FRAMES_MOVE_EARLIER:
    case ID_FRAMES_MOVE_LATER: {
      const int step = id == ID_FRAMES_MOVE_EARLIER ? -1 : +1;
      const int to = image::MoveTarget(chosen, step, count);
      if (to < 0) return;
      result = document::MoveFrames(*m_doc, chosen, to, current);
      keep = image::Shifted(chosen, step);
      break;
    }
    case ID_FRAMES_REVERSE:
      // One frame chosen: the whole animation, as before there were ranges.
      result = document::ReverseFrames(
          *m_doc, selection.IsRange() ? std::vector<document::FrameRange>{chosen} : std::vector<document::FrameRange>{},
          current);
      keep = chosen;
      break;
    case ID_FRAMES_SET_DELAY: {
      CFrameDelayDlg dialog(this, image::RangeText(chosen), m_frame ? m_frame->GetDelay() : 0);
      if (!dialog.Run()) return;
      const text::Expected<std::vector<document::FrameRange>, QString> ranges =
          document::ParseFrameRanges(dialog.Frames(), count);
      const text::Expected<document::DelayChange, QString> change =
          ranges ? document::ParseDelayChange(dialog.Delay()) : text::Unexpected(ranges.error());
      if (!change) {
        base::ReportError(this, {.id = IDS_FRAME_COMMAND_REFUSED, .args = {change.error()}});
        return;
      }
      result = document::SetFrameDelays(*m_doc, *ranges, *change, current);
      keep = chosen;
      break;
    }
    default: return;
  }
  ApplyFrameEdit(std::move(result), keep);
}

void CEditorDlg::ApplyFrameEdit(document::FrameEditResult result, std::optional<document::FrameRange> keep) {
  if (result.error == document::FrameEditError::kLastFrame) {
    base::ReportError(this, {.id = IDS_CANNOT_DELETE_LAST_FRAME});
    return;
  }
  if (result.error == document::FrameEditError::kOutOfMemory) {
    base::ReportError(this, {.id = IDS_CANNOT_ADD_IMAGES, .secondId = common::kStrOutOfMemory});
    return;
  }
  if (!result.edit) return;  // nothing changed
  // The command is done; a step that cannot be recorded only loses its undo.
  m_image->RecordStep(std::move(result.edit));
  ShowFramesAfterEdit(result.frameToShow);
  if (keep) m_frames->KeepSelection(*keep);
}

void CEditorDlg::ShowFramesAfterEdit(int frame) {
  FillFrameList();
  const int item = std::clamp(frame, 0, std::max(0, m_frames->count() - 1));
  if (m_frames->count() > 0) {
    m_frames->setCurrentIndex(item);
    ShowFrame(item, false);
  }
  m_paletteWnd->InvalidateUsage();  // the frames that share the palette changed
  RefreshControls();
  update();
}

void CEditorDlg::OnExportFramesAsPng() {
  if (!m_doc || m_frames->count() == 0) return;
  const CFrameSelection& selection = m_frames->Selection();
  CFrameExportDlg choice(this, selection.IsRange() ? image::RangeText(selection.Range()) : QString());
  if (!choice.Run()) return;
  dialogs::FileDialogRequest request;
  request.owner = this;
  request.folder = true;
  request.title = QuilletString(IDS_EXPORT_PNG_FOLDER);
  if (!m_doc->GetPathName().isEmpty()) request.initialPath = QFileInfo(m_doc->GetPathName()).absolutePath();
  const std::optional<dialogs::FileDialogResult> folder = dialogs::Modal().FileDialog(request);
  if (!folder || folder->path.isEmpty()) return;
  const text::Expected<void, QString> written = optimize::ExportFramesAsPng(
      *m_doc, {.folder = folder->path,
               .pixels = choice.Pixels(),
               .frames = choice.CurrentOnly() ? std::optional<document::FrameRange>(selection.Range()) : std::nullopt});
  if (!written) base::ReportError(this, {.id = IDS_EXPORT_PNG_FAILED, .args = {written.error()}});
}

void CEditorDlg::OnInsertFramesFromFile() {
  if (!m_doc || m_frames->count() == 0) return;
  dialogs::FileDialogRequest request;
  request.owner = this;
  request.multiple = true;
  request.title = QuilletString(IDS_INSERT_FRAMES_TITLE);
  request.filter = QuilletString(IDS_INSERT_FRAMES_FILTER);
  request.flags = win::OFN_FILEMUSTEXIST | win::OFN_HIDEREADONLY;
  request.checkBoxText = QuilletString(IDS_INSERT_FRAMES_LOCAL);
  request.helpFile = base::Settings().helpFilePath;
  request.helpContext = HID_FRAME_COMMANDS;
  if (!m_doc->GetPathName().isEmpty()) request.initialPath = QFileInfo(m_doc->GetPathName()).absolutePath();
  const std::optional<dialogs::FileDialogResult> chosen = dialogs::Modal().FileDialog(request);
  if (!chosen || chosen->path.isEmpty()) return;
  const QStringList files = chosen->paths.isEmpty() ? QStringList{chosen->path} : chosen->paths;
  text::Expected<optimize::FrameNodes, QString> nodes = optimize::ReadFramesToInsert(
      *m_doc, files, chosen->checkBoxState ? optimize::PngColors::kLocal : optimize::PngColors::kGlobal);
  if (!nodes) {
    base::ReportError(this, {.id = IDS_INSERT_FRAMES_FAILED, .args = {nodes.error()}});
    return;
  }
  const int current = std::max(0, m_frames->currentIndex());
  ApplyFrameEdit(document::InsertFrames(*m_doc, current + 1, std::move(*nodes), current));
}
