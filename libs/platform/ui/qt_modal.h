#pragma once
// The real modal boxes: Qt's message box, file dialog, colour and font dialogs.
#include "libs/platform/modal.h"

#include <memory>

class QCheckBox;
class QFileDialog;

namespace platform {

class QtModalUi : public ModalUi {
 public:
  int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) override;
  std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request) override;
  std::optional<uint32_t> ChooseColor(QWidget* owner, uint32_t initial) override;
  bool ChooseFont(QWidget* owner, FontChoice& font) override;
};

// The file dialog FileDialog runs, built but not shown; `check` receives the request's check
// box (null when it has none).
std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, QCheckBox** check);

// Installs QtModalUi and the beep hook; the programs call this once after QApplication.
void InstallQtPlatform();

}  // namespace platform
