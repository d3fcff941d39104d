#pragma once
// A temporary folder of the test's own standing in for the system's ($TMPDIR) while it lives,
// so that the temporary files a run makes (and a check that none are left) concern this test
// alone, not whatever other programs keep in the shared folder.
#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class OwnTemporaryFolder {
 public:
  OwnTemporaryFolder() : m_previous(qgetenv("TMPDIR")), m_hadPrevious(qEnvironmentVariableIsSet("TMPDIR")) {
    qputenv("TMPDIR", m_dir.path().toUtf8());
  }
  ~OwnTemporaryFolder() {
    if (m_hadPrevious) qputenv("TMPDIR", m_previous);
    else qunsetenv("TMPDIR");
  }
  OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
  OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

  QString path() const { return m_dir.path(); }
  QString filePath(const QString& name) const { return m_dir.filePath(name); }
  // The files in it whose names match `pattern` ("fdx*").
  QStringList Files(const QString& pattern) const { return QDir(m_dir.path()).entryList({pattern}, QDir::Files); }

 private:
  QTemporaryDir m_dir;
  QByteArray m_previous;
  bool m_hadPrevious;
};

}  // namespace testsupport
