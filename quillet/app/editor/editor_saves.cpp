/*
 * Wraps a document save with the editor's extras: options from the settings, a compatibility check
 * before the write, a message on failure and the optimiser afterwards. SaveAs asks for a path and
 * then goes through Save, so both routes get the same treatment.
 */
#include "quillet/app/editor/editor_saves.h"

#include "libs/platform/win_types.h"
#include "quillet/app/editor/dlg_save_as.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"

namespace editor {

document::DocSaveOptions CEditorSaves::Options(bool preview) const {
  document::DocSaveOptions options = document::SaveOptionsFrom(m_settings);
  options.preview = preview;
  if (m_settings.ShowCompatibilityReport() && m_report) {
    // Runs later, when the document calls it, and captures this, so the options must not outlive
    // this object. Without problems it agrees without asking.
    options.confirmWrite = [this](const CAGDoc& doc) {
      const document::CompatibilityProblems problems = document::FindCompatibilityProblems(doc, m_settings);
      return !problems.Any() || m_report(problems);
    };
  }
  return options;
}

bool CEditorSaves::Save(CAGDoc& doc, const QString& path, bool preview) {
  const base::Outcome saved = doc.OnSaveDocument(path, Options(preview));
  if (!saved) {
    if (!preview && !doc.IsQuietSave()) base::ShowMessages(m_owner, saved);
    return false;
  }
  if (!preview && !doc.IsQuietSave() && m_settings.OptimizeAfterSave() && m_optimize) {
    m_optimizing = true;
    m_optimize(doc, path, m_settings.OptimizerEntryAfterSave() ? OptimizerEntry::Presets : OptimizerEntry::Wizard);
    m_optimizing = false;
  }
  return true;
}

bool CEditorSaves::SaveAs(CAGDoc& doc, QWidget* owner) {
  QWidget* const before = m_owner;
  m_owner = owner;
  // Puts the previous message owner back on every way out, including a cancel or a failed save.
  struct Restore {
    CEditorSaves& saves;
    QWidget* owner;
    ~Restore() { saves.m_owner = owner; }
  } restore{*this, before};
  CDlgSaveAs dlg(owner, doc.GetPathName(), m_settings.saveComments);
  if (dlg.DoModal() != win::IDOK) return false;
  // Stored before Save, which builds its options from m_settings; the choice stays even if the
  // save fails.
  m_settings.saveComments = dlg.m_saveComment;
  const QString path = WithGifExtension(dlg.m_path);
  if (!Save(doc, path)) return false;
  doc.SetPathName(path);
  doc.SetModifiedFlag(false);
  return true;
}

}  // namespace editor
