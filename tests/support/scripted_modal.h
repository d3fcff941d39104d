#pragma once
// Scripted answers for message boxes and common dialogs. A box that appears without a
// scripted answer fails the running test and is answered Cancel/No so nothing blocks.
//
//   testsupport::ScriptedModal modal;                 // installs itself, removes itself
//   modal.ExpectMessage(win::IDYES, "has not been saved");
//   modal.ExpectFile("/tmp/out.gif");
//   modal.ExpectDialog([](QWidget& d) { ...drive d, then end it... });
#include "libs/dialogs/modal.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace testsupport {

struct ShownMessage {
  QString text;
  QString caption;
  unsigned style;
  QWidget* owner = nullptr;  // as given (engine tests pass stand-in pointers: never followed)
};

class ScriptedModal : public dialogs::ModalUi {
 public:
  ScriptedModal();
  ~ScriptedModal() override;

  // The next message box must contain `textPart` (empty: any) and is answered `answer`.
  void ExpectMessage(int answer, const QString& textPart = {});
  // The next file dialog answers `path` (empty: cancelled) and, for a check box, `check`.
  void ExpectFile(const QString& path, bool check = false);
  void ExpectColor(std::optional<uint32_t> color);
  void ExpectFont(std::optional<dialogs::FontChoice> font);
  // The next of the programs' own modal dialogs is shown (not modal) and handed to `script`,
  // which drives its controls and must end it; DoModal returns the result it ended with.
  void ExpectDialog(std::function<void(QWidget& dialog)> script);

  // What was shown, in order, and what the last file dialog was asked.
  const std::vector<ShownMessage>& Messages() const { return m_messages; }
  const dialogs::FileDialogRequest& LastFileRequest() const { return m_lastFile; }
  const dialogs::FontChoice& LastFontRequest() const { return m_lastFont; }
  // The colour the last colour chooser started from (0x00BBGGRR).
  uint32_t LastColorRequest() const { return m_lastColor; }
  // True when every scripted answer was used.
  bool AllUsed() const;

  int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) override;
  std::optional<dialogs::FileDialogResult> FileDialog(const dialogs::FileDialogRequest& request) override;
  std::optional<uint32_t> ChooseColor(QWidget* owner, uint32_t initial) override;
  bool ChooseFont(QWidget* owner, dialogs::FontChoice& font) override;
  std::optional<int> RunDialog(QWidget& dialog) override;

 private:
  struct MessageAnswer {
    int answer;
    QString textPart;
  };
  struct FileAnswer {
    QString path;
    bool check;
  };
  std::deque<MessageAnswer> m_messageAnswers;
  std::deque<FileAnswer> m_fileAnswers;
  std::deque<std::optional<uint32_t>> m_colorAnswers;
  std::deque<std::optional<dialogs::FontChoice>> m_fontAnswers;
  std::deque<std::function<void(QWidget&)>> m_dialogScripts;
  uint32_t m_lastColor = 0;
  std::vector<ShownMessage> m_messages;
  dialogs::FileDialogRequest m_lastFile;
  dialogs::FontChoice m_lastFont;
  dialogs::ModalUi* m_previous = nullptr;
};

// Installs the fail-on-any-box default for the whole test binary, and any program hooks
// (string tables) registered with RegisterTestHook.
void InstallTestHooks();
void RegisterTestHook(void (*hook)());

}  // namespace testsupport

namespace testsupport {
// A static one of these in a test file runs `hook` at the start of the test binary
// (for example to install the program's string table).
struct TestHookRegistrar {
  explicit TestHookRegistrar(void (*hook)()) { RegisterTestHook(hook); }
};
}  // namespace testsupport
