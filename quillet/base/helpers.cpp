#include "quillet/base/helpers.h"

#include "libs/common/open_dialog.h"
#include "libs/dialogs/modal.h"
#include "libs/files/temp_files.h"
#include "libs/platform/strings.h"
#include "libs/platform/system.h"
#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace base {

namespace {

// Raw pointer: the main window clears it when it goes (engine code cannot see widgets).
QWidget* g_mainWindow = nullptr;

// Watches the events PumpFor lets through: input (to stop on) and the quit request.
class PumpWatch : public QObject {
 public:
  PumpWatch(bool stopOnInput, QEventLoop* loop) : m_stopOnInput(stopOnInput), m_loop(loop) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~PumpWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool Done() const { return quitting || (m_stopOnInput && sawInput); }
  bool sawInput = false;
  bool quitting = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
        sawInput = true;
        if (m_stopOnInput) m_loop->quit();
        return m_stopOnInput;  // the waiting clicks and keys are dropped
      case QEvent::Quit:
        if (watched != QCoreApplication::instance()) return false;
        quitting = true;
        m_loop->quit();
        return true;
      default: return false;
    }
  }

 private:
  bool m_stopOnInput;
  QEventLoop* m_loop;
};

}  // namespace

QWidget* MainWindow() { return g_mainWindow; }
void SetMainWindow(QWidget* window) { g_mainWindow = window; }

int PumpFor(uint32_t ms, bool stopOnInput) {
  if (ms == 0 && !stopOnInput) return 1;
  if (!QCoreApplication::instance()) return 1;
  // The wait sleeps in the event loop until an event or the deadline comes: no spinning.
  QEventLoop loop;
  PumpWatch watch(stopOnInput, &loop);
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Stopping on input waits for input alone unless a time is given as well.
  const bool timed = !stopOnInput || ms > 0;
  if (timed) deadline.start(int(std::min<uint32_t>(ms, INT32_MAX)));
  // What is waiting goes first: a new event loop drops a quit request already posted, which
  // the watch must see.
  QCoreApplication::processEvents();
  // On a busy machine the deadline can pass inside that first round; its quit() came before
  // the loop ran and would be lost, leaving exec() waiting for ever.
  const bool deadlinePassed = timed && !deadline.isActive();
  if (!watch.Done() && !deadlinePassed) loop.exec();
  // Input still waiting behind the one that ended the wait is dropped with it.
  if (stopOnInput && watch.sawInput && !watch.quitting) QCoreApplication::processEvents();
  if (watch.quitting) {
    // Hand the quit request on to the loop that owns it.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    return 0;
  }
  return 1;
}

QString TemporaryFolder(const QString& saveDir) {
  const QString folder = platform::GetTempPath();
  if (!folder.isEmpty()) return folder;
  return saveDir.isEmpty() ? QStringLiteral(".") : saveDir;
}

int PumpWaiting() {
  if (!QCoreApplication::instance()) return 1;
  QEventLoop unused;  // the watch quits it on a quit request; nothing runs it
  PumpWatch watch(false, &unused);
  QCoreApplication::processEvents();
  if (!watch.quitting) return 1;
  QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
  return 0;
}

bool FileExists(const QString& path, uint32_t* size) {
  QFileInfo info(path);
  bool exists = !path.isEmpty() && info.exists();
  if (size) *size = exists && info.isFile() ? uint32_t(uint64_t(info.size()) & 0xFFFFFFFFu) : 0;
  return exists;
}

int HelpContextOfDialog(int templateId) {
  using namespace quillet;
  switch (templateId) {
    case IDD_MAIN_EDITOR: return HID_MAIN_EDITOR;
    case IDD_SAVE_AS: return HID_SAVE_AS;
    case IDD_PROPERTIES: return HID_PROPERTIES;
    case IDD_CONFIRM_PALETTE:
    case IDD_ADD_COLORS:
    case IDD_SORT_BY:
    case IDD_GRADIENT: return HID_PALETTE_COMMANDS;
    case IDD_OPTIONS: return HID_OPTIONS;
    case IDD_CROP: return HID_CROP;
    case IDD_OPTIMIZE_PROGRESS:
    case IDD_OPTIMIZE_RESULT:
    case IDD_OW_SPAL:
    case IDD_OW_CLRS:
    case IDD_OW_CLRS2:
    case IDD_OW_OPTION:
    case IDD_OW_DONE: return HID_OPTIMIZATION_WIZARD;
    case IDD_PREVIEW: return HID_PREVIEW;
    case IDD_COMPAT_REPORT: return HID_COMPATIBILITY;
    default: return 0;
  }
}

QString ChooseGifToOpen(QWidget* owner, int filterId, int titleId, const QString& defExt, const QString& helpFile,
                        int helpContext) {
  QString filter = quillet::QuilletString(filterId);
  filter.replace(QLatin1Char('|'), QChar(0));
  QString path;
  common::HelpData help{nullptr, 0, helpFile, helpContext};
  common::OpenFileRequest request;
  request.owner = owner;
  request.filter = filter;
  request.fileBuffer = &path;
  request.title = titleId ? quillet::QuilletString(titleId).left(59) : QString();
  request.flags = win::OFN_HIDEREADONLY | win::OFN_ENABLEHOOK | win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST |
                  win::OFN_NONETWORKBUTTON | win::OFN_LONGNAMES;
  request.help = &help;
  request.defaultExtension = defExt;
  return common::zephFileGetOpenFileName(request) ? path : QString();
}

int ChooseFile(QWidget* owner, bool save, const QString& title, const QString& filter, const QString& defExt,
               QString& fileBuffer, int helpContext) {
  dialogs::FileDialogRequest request;
  request.owner = owner;
  request.save = save;
  request.title = title;
  QString pairs = filter;
  if (!pairs.isEmpty()) pairs.replace(pairs.back(), QLatin1Char('|'));
  request.filter = pairs;
  request.defaultExtension = defExt;
  request.initialPath = fileBuffer;
  if (helpContext != 0) {
    request.helpFile = Settings().helpFilePath;
    request.helpContext = helpContext;
  }
  request.flags = win::OFN_HIDEREADONLY | win::OFN_OVERWRITEPROMPT | win::OFN_SHAREAWARE |
                  (save ? win::OFN_NOREADONLYRETURN : (win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST));
  auto chosen = dialogs::Modal().FileDialog(request);
  if (!chosen || chosen->path.isEmpty()) return 0;
  QString path = chosen->path;
  if (save) {
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (dot > slash) path = path.left(dot) + path.mid(dot).toLower();
  }
  fileBuffer = path;  // never cut: a deep folder is as valid as a shallow one
  return 1;
}

QString ZoomTitle(const QString& title, int zoom) {
  QString base = title.left(260);
  qsizetype paren = base.indexOf(QLatin1Char('('));
  if (paren >= 0) base.truncate(paren);
  else base += QLatin1Char(' ');
  if (zoom <= 0) return QStringLiteral("%1(1/%2X)").arg(base).arg(-zoom);
  return QStringLiteral("%1(%2X)").arg(base).arg(zoom);
}

int ScaleByZoom(int value, int zoom) {
  if (zoom > 1) return value * zoom;
  if (zoom < 0) return value / -zoom;
  return value;
}

void FillRgbRect(const QRect& area, const QRect& bufferRect, uint8_t* rgb, uint32_t color) {
  QRect part = area.intersected(bufferRect);
  if (part.isEmpty() || !rgb) return;
  const uint8_t pixel[3] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16)};
  const int stride = bufferRect.width() * 3;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    uint8_t* row = rgb + size_t(y - bufferRect.top()) * size_t(stride) + size_t(part.left() - bufferRect.left()) * 3;
    for (int x = 0; x < part.width(); ++x) std::memcpy(row + x * 3, pixel, 3);
  }
}

}  // namespace base
