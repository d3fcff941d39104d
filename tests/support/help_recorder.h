#pragma once
// Records the help addresses the program opens instead of starting a browser; installed for
// its lifetime.
#include "libs/dialogs/ui/win_help.h"

#include <QFile>
#include <QUrl>
#include <vector>

namespace testsupport {

class HelpRecorder {
 public:
  HelpRecorder() {
    m_previous = dialogs::SetHelpOpener([this](const QUrl& url) {
      m_opened.push_back(url);
      return true;
    });
  }
  ~HelpRecorder() { dialogs::SetHelpOpener(std::move(m_previous)); }
  HelpRecorder(const HelpRecorder&) = delete;
  HelpRecorder& operator=(const HelpRecorder&) = delete;

  const std::vector<QUrl>& Opened() const { return m_opened; }

 private:
  std::vector<QUrl> m_opened;
  dialogs::HelpOpener m_previous;
};

// Whether the HTML page at `path` has an element with id `anchor`.
inline bool PageHasAnchor(const QString& path, const QString& anchor) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return QString::fromUtf8(file.readAll()).contains(QStringLiteral("id=\"%1\"").arg(anchor));
}

}  // namespace testsupport
