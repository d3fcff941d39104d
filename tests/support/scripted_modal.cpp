/*
 * Stands in for the user whenever the program opens a message box or dialog. A test queues answers
 * with the Expect methods, and each override takes the front entry of its own queue, so order is
 * kept within one kind of box but not checked between kinds. An empty queue records a test failure
 * and returns a cancelling answer. InstallTestHooks sets the default handler that fails on every
 * box, and a ScriptedModal takes its place until it is destroyed.
 */
#include "tests/support/scripted_modal.h"

#include "libs/platform/win_types.h"

#include <gtest/gtest.h>

#if QUILLET_TEST_WIDGETS
#include <QDialog>
#endif

namespace {
// Widgets exist only in the widget build; the engine-only build names no dialog.
std::string TitleOf(QWidget& w) {
#if QUILLET_TEST_WIDGETS
  return w.windowTitle().toStdString();
#else
  (void)w;
  return {};
#endif
}
}  // namespace

namespace testsupport {
namespace {

int CancelAnswer(unsigned style) {
  // The mask drops the icon and default-button bits, leaving the set of buttons. A yes/no box has
  // no Cancel button and an OK box has only OK, so these two get an answer their caller can
  // expect.
  switch (style & win::MB_TYPEMASK) {
    case win::MB_YESNO: return win::IDNO;
    case win::MB_OK: return win::IDOK;
    default: return win::IDCANCEL;
  }
}

// Fails the test on any box at all; ScriptedModal replaces it where a test expects boxes.
class FailingModal : public dialogs::ModalUi {
 public:
  int MessageBox(QWidget*, const QString& text, const QString&, unsigned style) override {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    return CancelAnswer(style);
  }
  std::optional<dialogs::FileDialogResult> FileDialog(const dialogs::FileDialogRequest& r) override {
    ADD_FAILURE() << "unexpected file dialog: " << r.title.toStdString();
    return std::nullopt;
  }
  std::optional<uint32_t> ChooseColor(QWidget*, uint32_t) override {
    ADD_FAILURE() << "unexpected colour dialog";
    return std::nullopt;
  }
  bool ChooseFont(QWidget*, dialogs::FontChoice&) override {
    ADD_FAILURE() << "unexpected font dialog";
    return false;
  }
  std::optional<int> RunDialog(QWidget& dialog) override {
    ADD_FAILURE() << "unexpected dialog: " << TitleOf(dialog);
    return win::IDCANCEL;
  }
};

FailingModal g_failing;
// A function-local static, because TestHookRegistrar objects in other source files add hooks
// during static initialization, when a plain global here might not be constructed yet.
std::vector<void (*)()>& Hooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void RegisterTestHook(void (*hook)()) { Hooks().push_back(hook); }

void InstallTestHooks() {
  // The handler goes in before the hooks run, so a box opened by a hook already meets it.
  dialogs::SetModalUi(&g_failing);
  for (auto hook : Hooks()) hook();
}

// The current handler is saved before this one replaces it. Nested instances must therefore end in
// reverse order, or a destructor would reinstall a handler that is already gone.
ScriptedModal::ScriptedModal() : m_previous(&dialogs::Modal()) { dialogs::SetModalUi(this); }

ScriptedModal::~ScriptedModal() {
  dialogs::SetModalUi(m_previous);
  // This catches the box that never appeared, while the overrides catch the one nobody scripted.
  EXPECT_TRUE(AllUsed()) << "scripted answers left unused: " << m_messageAnswers.size() << " messages, "
                         << m_fileAnswers.size() << " files, " << m_dialogScripts.size() << " dialogs";
}

void ScriptedModal::ExpectMessage(int answer, const QString& textPart) {
  m_messageAnswers.push_back({answer, textPart});
}
void ScriptedModal::ExpectFile(const QString& path, bool check) { m_fileAnswers.push_back({path, check}); }
void ScriptedModal::ExpectColor(std::optional<uint32_t> color) { m_colorAnswers.push_back(color); }
void ScriptedModal::ExpectFont(std::optional<dialogs::FontChoice> font) { m_fontAnswers.push_back(font); }

void ScriptedModal::ExpectDialog(std::function<void(QWidget&)> script) { m_dialogScripts.push_back(std::move(script)); }

bool ScriptedModal::AllUsed() const {
  return m_messageAnswers.empty() && m_fileAnswers.empty() && m_colorAnswers.empty() && m_fontAnswers.empty() &&
         m_dialogScripts.empty();
}

int ScriptedModal::MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) {
  // Recorded before the queue is looked at, so Messages() also lists unexpected boxes.
  m_messages.push_back({text, caption, style, owner});
  if (m_messageAnswers.empty()) {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    return CancelAnswer(style);
  }
  MessageAnswer a = m_messageAnswers.front();
  m_messageAnswers.pop_front();
  // A wrong text fails the test without stopping it, and the scripted answer is still returned so
  // the calling code can run on.
  EXPECT_TRUE(a.textPart.isEmpty() || text.contains(a.textPart))
      << "message box \"" << text.toStdString() << "\" where \"" << a.textPart.toStdString() << "\" was expected";
  return a.answer;
}

std::optional<dialogs::FileDialogResult> ScriptedModal::FileDialog(const dialogs::FileDialogRequest& request) {
  m_lastFile = request;
  if (m_fileAnswers.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
    return std::nullopt;
  }
  FileAnswer a = m_fileAnswers.front();
  m_fileAnswers.pop_front();
  // A scripted cancel uses up its entry and returns the same value as an unscripted dialog, but
  // without a failure.
  if (a.path.isEmpty()) return std::nullopt;
  return dialogs::FileDialogResult{a.path, a.check};
}

std::optional<uint32_t> ScriptedModal::ChooseColor(QWidget*, uint32_t initial) {
  m_lastColor = initial;
  if (m_colorAnswers.empty()) {
    ADD_FAILURE() << "unexpected colour dialog";
    return std::nullopt;
  }
  auto a = m_colorAnswers.front();
  m_colorAnswers.pop_front();
  // An empty optional here is a scripted cancel.
  return a;
}

bool ScriptedModal::ChooseFont(QWidget*, dialogs::FontChoice& font) {
  m_lastFont = font;
  if (m_fontAnswers.empty()) {
    ADD_FAILURE() << "unexpected font dialog";
    return false;
  }
  auto a = m_fontAnswers.front();
  m_fontAnswers.pop_front();
  // On cancel the caller's font stays as it was; it is overwritten only by a scripted choice.
  if (!a) return false;
  font = *a;
  return true;
}

}  // namespace testsupport

namespace testsupport {

std::optional<int> ScriptedModal::RunDialog(QWidget& dialog) {
  if (m_dialogScripts.empty()) {
    ADD_FAILURE() << "unexpected dialog: " << TitleOf(dialog);
    return win::IDCANCEL;
  }
  // The script leaves the queue before it runs, so a further dialog opened from inside it takes
  // the next entry.
  auto script = std::move(m_dialogScripts.front());
  m_dialogScripts.pop_front();
#if QUILLET_TEST_WIDGETS
  auto* modal = qobject_cast<QDialog*>(&dialog);
  if (!modal) {
    ADD_FAILURE() << "not a dialog: " << TitleOf(dialog);
    return win::IDCANCEL;
  }
  // show() returns at once, where exec() would wait in an event loop for a user. The script then
  // works on the visible dialog and has to close it before returning.
  modal->show();
  script(dialog);
  if (modal->isVisible()) {
    ADD_FAILURE() << "the script left the dialog open: " << TitleOf(dialog);
    // Closing it here gives the dialog a definite result and keeps it from staying open into later
    // steps.
    modal->done(win::IDCANCEL);
  }
  // A script that ends the dialog with done(win::IDOK) makes this return IDOK.
  return modal->result();
#else
  (void)script;
  ADD_FAILURE() << "dialogs need the widget build";
  return win::IDCANCEL;
#endif
}

}  // namespace testsupport
