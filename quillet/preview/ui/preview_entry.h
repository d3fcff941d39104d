#pragma once
// Starting the preview: the editor's Preview command and the optimisation result dialog
// both play a file on disk through this.
#include <QString>
#include <functional>

class CPreviewDlg;
class QWidget;

namespace preview {

// Runs the Preview dialog modally on `path` (its size in bytes as shown); returns how it
// ended (win::IDOK, IDCANCEL, or -1 when the file could not be loaded).
int RunPreview(QWidget* owner, const QString& path, int fileSize);

// Test seam: instead of its modal loop, the dialog (loaded, shown) is handed to `drive`,
// whose answer is returned; `prepare`, when given, sees the dialog before it loads its file
// (where a test sets the file's own seams). Empty: the real modal loop.
void SetPreviewDriver(std::function<int(CPreviewDlg&)> drive, std::function<void(CPreviewDlg&)> prepare = {});

}  // namespace preview
