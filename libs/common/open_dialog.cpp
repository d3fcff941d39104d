/*
 * Translates the classic request for the modal file dialog and copies the chosen path back; a
 * cancelled dialog and a path too long for maxFile both return 0.
 */
#include "libs/common/open_dialog.h"

#include "libs/dialogs/modal.h"

#include <QDir>
#include <QFileInfo>

namespace common {

int zephFileGetOpenFileName(OpenFileRequest& r) {
  dialogs::FileDialogRequest request;
  request.owner = r.owner;
  request.save = false;
  request.title = r.title;
  QString filter = r.filter;
  filter.replace(QChar(0), QLatin1Char('|'));
  request.filter = filter;
  request.defaultExtension = r.defaultExtension;
  request.flags = r.flags;
  request.initialPath = QDir::currentPath();
  if (r.help) {
    request.helpFile = r.help->helpFile;
    request.helpContext = r.help->helpContext;
  }
  auto chosen = dialogs::Modal().FileDialog(request);
  // maxFile includes the NUL, hence >=: a limit of 260 accepts 259 bytes. A refusal leaves buffer
  // and current folder untouched.
  if (!chosen || chosen->path.isEmpty() || chosen->path.toUtf8().size() >= int64_t(r.maxFile)) return 0;
  if (r.fileBuffer) *r.fileBuffer = chosen->path;
  // The classic dialog leaves the chosen folder as the current one; callers remember it.
  QDir::setCurrent(QFileInfo(chosen->path).absolutePath());
  return 1;
}

}  // namespace common
