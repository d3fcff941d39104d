#include "quillet/preview/ui/preview_entry.h"

#include "quillet/preview/ui/preview_dlg.h"

namespace {
std::function<int(CPreviewDlg&)> g_driver;
}

void SetPreviewDriver(std::function<int(CPreviewDlg&)> drive) { g_driver = std::move(drive); }

int RunPreview(QWidget* owner, const QString& path, int fileSize) {
  CPreviewDlg dialog(path, fileSize, owner);
  if (!g_driver) return dialog.DoModal();
  if (!dialog.Create()) return -1;
  return g_driver(dialog);
}
