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

using namespace quillet;

namespace {

struct FrameCommand {
  int id;
  int text;
  QKeyCombination key;  // with the frame list focused; none for the commands without one
};

const FrameCommand kFrameCommands[] = {
    {ID_FRAMES_DELETE, IDS_FRAMES_DELETE, QKeyCombination(Qt::Key_Delete)},
    {ID_FRAMES_DUPLICATE, IDS_FRAMES_DUPLICATE, QKeyCombination(Qt::CTRL, Qt::Key_D)},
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
class CFrameExportDlg : public CFrameCommandDlg {
 public:
  explicit CFrameExportDlg(QWidget* owner) : CFrameCommandDlg(owner) {
    setWindowTitle(QuilletString(IDS_EXPORT_PNG_TITLE));
    auto* layout = new QVBoxLayout(this);
    m_current =
        AddChoice(layout, QStringLiteral("current"), IDS_EXPORT_PNG_CURRENT, QStringLiteral("all"), IDS_EXPORT_PNG_ALL);
    m_composed = AddChoice(layout, QStringLiteral("composed"), IDS_EXPORT_PNG_COMPOSED, QStringLiteral("raw"),
                           IDS_EXPORT_PNG_RAW);
    layout->addWidget(AddButtons());
  }
  bool CurrentOnly() const { return m_current->isChecked(); }
  optimize::FramePixels Pixels() const {
    return m_composed->isChecked() ? optimize::FramePixels::kComposed : optimize::FramePixels::kRaw;
  }

 private:
  // Two radio buttons in a box of their own (so each pair excludes only itself); the first is
  // the default and is handed back.
  QRadioButton* AddChoice(QVBoxLayout* layout, const QString& firstName, int firstText, const QString& secondName,
                          int secondText) {
    auto* box = new QGroupBox(this);
    auto* column = new QVBoxLayout(box);
    auto* first = new QRadioButton(QuilletString(firstText), box);
    first->setObjectName(firstName);
    first->setChecked(true);
    auto* second = new QRadioButton(QuilletString(secondText), box);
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
      QAction* action =
          menu.addAction(QuilletString(c.text), this, [this, id = c.id] { OnCommand(id, win::BN_CLICKED); });
      action->setObjectName(QString::number(c.id));
      if (c.id == ID_FRAMES_DELETE) action->setEnabled(m_frames->count() > 1);
      if (c.id == ID_FRAMES_MOVE_EARLIER) action->setEnabled(m_frames->currentIndex() > 0);
      if (c.id == ID_FRAMES_MOVE_LATER) action->setEnabled(m_frames->currentIndex() < m_frames->count() - 1);
      if (c.id == ID_FRAMES_REVERSE) action->setEnabled(m_frames->count() > 1);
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

void CEditorDlg::OnFrameCommand(int id) {
  const int count = m_frames->count();
  if (!m_doc || count == 0) return;
  const int current = std::max(0, m_frames->currentIndex());
  document::FrameEditResult result;
  switch (id) {
    case ID_FRAMES_DELETE: result = document::DeleteFrames(*m_doc, {{current, current}}, current); break;
    case ID_FRAMES_DUPLICATE: result = document::DuplicateFrame(*m_doc, current, current); break;
    case ID_FRAMES_MOVE_EARLIER:
      if (current == 0) return;
      result = document::MoveFrame(*m_doc, current, current - 1, current);
      break;
    case ID_FRAMES_MOVE_LATER:
      if (current + 1 >= count) return;
      result = document::MoveFrame(*m_doc, current, current + 1, current);
      break;
    case ID_FRAMES_REVERSE: result = document::ReverseFrames(*m_doc, {}, current); break;
    case ID_FRAMES_SET_DELAY: {
      CFrameDelayDlg dialog(this, QString::number(current + 1), m_frame ? m_frame->GetDelay() : 0);
      if (!dialog.Run()) return;
      std::vector<document::FrameRange> ranges;
      document::DelayChange change;
      QString error;
      if (!document::ParseFrameRanges(dialog.Frames(), count, ranges, &error) ||
          !document::ParseDelayChange(dialog.Delay(), change, &error)) {
        base::ReportError(this, {.id = IDS_FRAME_COMMAND_REFUSED, .args = {error}});
        return;
      }
      result = document::SetFrameDelays(*m_doc, ranges, change, current);
      break;
    }
    default: return;
  }
  ApplyFrameEdit(std::move(result));
}

void CEditorDlg::ApplyFrameEdit(document::FrameEditResult result) {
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
  CFrameExportDlg choice(this);
  if (!choice.Run()) return;
  dialogs::FileDialogRequest request;
  request.owner = this;
  request.folder = true;
  request.title = QuilletString(IDS_EXPORT_PNG_FOLDER);
  if (!m_doc->GetPathName().isEmpty()) request.initialPath = QFileInfo(m_doc->GetPathName()).absolutePath();
  const std::optional<dialogs::FileDialogResult> folder = dialogs::Modal().FileDialog(request);
  if (!folder || folder->path.isEmpty()) return;
  const QString error = optimize::ExportFramesAsPng(
      *m_doc, {.folder = folder->path,
               .pixels = choice.Pixels(),
               .onlyFrame = choice.CurrentOnly() ? std::max(0, m_frames->currentIndex()) : -1});
  if (!error.isEmpty()) base::ReportError(this, {.id = IDS_EXPORT_PNG_FAILED, .args = {error}});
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
  std::vector<std::unique_ptr<CGifNode>> nodes;
  const QString error = optimize::ReadFramesToInsert(
      *m_doc, files, chosen->checkBoxState ? optimize::PngColors::kLocal : optimize::PngColors::kGlobal, &nodes);
  if (!error.isEmpty()) {
    base::ReportError(this, {.id = IDS_INSERT_FRAMES_FAILED, .args = {error}});
    return;
  }
  const int current = std::max(0, m_frames->currentIndex());
  ApplyFrameEdit(document::InsertFrames(*m_doc, current + 1, std::move(nodes), current));
}
