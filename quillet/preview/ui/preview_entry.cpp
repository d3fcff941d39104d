/*
 * Runs the preview in its own modal loop or, if a driver is set, hands the created dialog to it.
 * The dialog is local to RunPreview, so a driver must not keep a reference to it.
 */
#include "quillet/preview/ui/preview_entry.h"

#include "quillet/preview/ui/preview_dlg.h"

namespace preview {

namespace {
std::function<int(CPreviewDlg&)> g_driver;
std::function<void(CPreviewDlg&)> g_prepare;
}  // namespace

void SetPreviewDriver(std::function<int(CPreviewDlg&)> drive, std::function<void(CPreviewDlg&)> prepare) {
  g_driver = std::move(drive);
  g_prepare = std::move(prepare);
}

int RunPreview(QWidget* owner, const QString& path, int fileSize) {
  CPreviewDlg dialog(path, fileSize, owner);
  if (g_prepare) g_prepare(dialog);
  if (!g_driver) return dialog.DoModal();
  if (!dialog.Create()) return -1;
  return g_driver(dialog);
}

}  // namespace preview
