#pragma once
// The real modal boxes: Qt's message box, file dialog, colour and font dialogs.
#include "libs/dialogs/modal.h"

#include <memory>

class QCheckBox;
class QFileDialog;
class QComboBox;
class QFontDialog;

namespace dialogs {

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
// The colour list of a font dialog with effects: the 16 standard colours, the current one
// selected; a current colour outside them is added as "Custom" at the end. Each entry's
// data is its 0x00BBGGRR colour.
QComboBox* AddFontColorList(QFontDialog& dialog, uint32_t current);

// Installs QtModalUi, the beep hook and the wait cursor (the busy arrow over every window);
// the programs call this once after QApplication.
void InstallQtPlatform();

}  // namespace dialogs
