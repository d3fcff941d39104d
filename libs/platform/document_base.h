#pragma once
// The framework's document object, as much of it as the programs use: the modified flag,
// the path name, and the new-document reset and delete-contents override (an open and a save
// hand back what went wrong in the document's own terms, so each document declares them).
#include <QString>
#include <functional>

namespace platform {

class CDocument {
 public:
  CDocument() = default;
  virtual ~CDocument() = default;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // Base behaviour of a new document: DeleteContents, modified flag cleared, path name emptied.
  void OnNewDocument();
  virtual void DeleteContents() {}

  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }

  const QString& GetPathName() const { return m_pathName; }
  // There is no recently-used list here; addToRecent is kept for the callers' sake. The
  // path is stored absolute (against the current folder at the time it is set).
  void SetPathName(const QString& path, bool addToRecent = true);
  void ClearPathName() { m_pathName.clear(); }

  // The main window refreshes its title through this (called by UpdateTitle).
  void SetTitleChangedHandler(std::function<void()> handler) { m_titleChanged = std::move(handler); }
  void UpdateTitle() const {
    if (m_titleChanged) m_titleChanged();
  }

 private:
  bool m_modified = false;
  QString m_pathName;
  std::function<void()> m_titleChanged;
};

}  // namespace platform
