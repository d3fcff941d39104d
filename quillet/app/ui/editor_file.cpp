// Opening, saving and closing the document.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/dialogs/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"

#include <QDir>

using namespace quillet;

bool CEditorDlg::ShowFile(const QString& path) {
  auto doc = std::make_unique<CAGDoc>();
  const document::NewDocumentPalette palette = document::NewDocumentPaletteFrom(base::Settings());
  doc->SetNewDocumentPalette(palette);
  const base::Outcome outcome = doc->OnOpenDocument(path);
  const bool opened = outcome.ok;
  base::ShowMessages(this, outcome);
  // A file that could not be made into nodes left a new document: keep the palette mode it used.
  if (doc->GetNewDocumentPalette().mode != palette.mode)
    base::Settings().SetPaletteMode(doc->GetNewDocumentPalette().mode);
  // Not even an empty document could be made: the program's top level ends the process.
  if (!opened && doc->CannotContinue()) EndDialog(CAGDoc::kExitNoDefaultDocument);
  if (opened) {
    if (m_doc) m_doc->DeleteContents();
    m_frame = nullptr;
    m_image->SetFrameNode(nullptr);
    m_doc = std::move(doc);
    m_doc->SetTitleChangedHandler([this] { UpdateTitle(); });
    m_image->SetDocument(m_doc.get());
    FillFrameList();
    if (m_frames->count() > 0) {
      m_frames->setCurrentIndex(0);
      ShowFrame(0, true);
    } else {
      m_image->LoadFrame(0x41, nullptr, 0, 0, &m_palette, true);
    }
    // The document keeps the path absolute: the edit shows the full path, and a later
    // change of the current folder cannot move where a save writes.
    m_path = m_doc->GetPathName();
    SetItemText(IDC_FILE_NAME, m_path);
    m_image->ActualSize();
  }
  UpdateTitle();
  RefreshControls();
  return opened;
}

void CEditorDlg::OnOpen() {
  base::QuilletSettings& s = base::Settings();
  if (!s.openDir.isEmpty()) QDir::setCurrent(s.openDir);
  QString folder;
  // The open dialog's section is in the program's own manual.
  const QString path =
      base::ChooseGifToOpen(this, IDS_GIF_FILTER, 0, QStringLiteral("gif"), s.helpFilePath, HID_OPEN_GIF);
  s.openDir = QDir::currentPath();
  if (path.isEmpty() || !AskToSaveModified(IDS_SAVE_BEFORE_OPEN)) return;
  ShowFile(path);
}

void CEditorDlg::OnSaveAs() {
  if (!m_doc) return;
  m_image->CancelDrag();
  if (m_saves.SaveAs(*m_doc, this)) {
    m_path = m_doc->GetPathName();
    SetItemText(IDC_FILE_NAME, m_path);
  }
}

void CEditorDlg::OnCancel() {
  if (!AskToSaveModified(IDS_SAVE_BEFORE_QUIT)) return;
  platform::WinHelp(this, base::Settings().helpFilePath, platform::HELP_QUIT, 0);
  m_image->CancelDrag();
  if (m_doc) m_doc->DeleteContents();
  EndDialog(win::IDCANCEL);
}
