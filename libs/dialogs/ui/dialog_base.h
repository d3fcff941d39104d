#pragma once
// A dialog built from a template table: controls created at their dialog-unit rectangles,
// found by id, and reporting to OnCommand(id, notificationCode) the way Windows dialogs do.
#include "libs/dialogs/dialog_template.h"

#include <QDialog>
#include <QKeySequence>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLineEdit;

namespace dialogs {

// Control ids travel on the widgets themselves, so custom controls can name themselves.
void SetControlId(QWidget* widget, int id);
int ControlId(const QWidget* widget);  // 0 when none
// Picture buttons are made by the factory the common controls install (the text names the
// bitmap piece); without one a plain flat button stands in.
using IconButtonFactory = QWidget* (*)(const QString& text, QWidget* parent);
void SetIconButtonFactory(IconButtonFactory factory);
// How dialogs are centred over their owners (the shared library installs its placement).
void SetCentringHook(void (*centre)(QWidget* window, QWidget* owner));

// Shown when a command runs out of memory (std::bad_alloc): the command ends there and the
// program goes on. Without a hook a plain box says so.
void SetOutOfMemoryHook(void (*report)(QWidget* owner));

// Help for the programs' own dialogs: which help file and section a dialog's template (by its
// id) opens at, for F1 and for its Help button (id 9); none: the dialog has no help. Installed
// once by the program.
struct DialogHelp {
  QString helpFile;
  int context = 0;
};
using DialogHelpResolver = std::function<std::optional<DialogHelp>(int templateId)>;
void SetDialogHelpResolver(DialogHelpResolver resolver);

// Sends (id, code) to the nearest CDialogBase above `from`.
void NotifyParent(QWidget* from, int code);

class CDialogBase : public QDialog {
  Q_OBJECT
 public:
  CDialogBase(const DialogTemplate& dialogTemplate, QWidget* owner = nullptr);
  ~CDialogBase() override;

  // OnInitDialog, centring over the owner, then the modal loop; returns the EndDialog value.
  int DoModal();
  // Modeless start for tests and embedding: OnInitDialog and show, no loop.
  bool Create();
  void EndDialog(int result);

  QWidget* GetDlgItem(int id) const;
  template <class T>
  T* Item(int id) const {
    return qobject_cast<T*>(GetDlgItem(id));
  }
  // Puts `control` in the place of the template's control `id` (same rectangle and id).
  void AttachControl(int id, QWidget* control);

  void EnableItem(int id, bool enable);
  bool IsItemEnabled(int id) const;
  void ShowItem(int id, bool show);
  void CheckItem(int id, bool check);
  bool IsItemChecked(int id) const;
  void SetItemText(int id, const QString& text);
  QString GetItemText(int id) const;
  // The edit's text as a number; *ok false when it is not one.
  int GetItemInt(int id, bool* ok = nullptr) const;
  void SetItemInt(int id, int value);
  void SetEditLimit(int id, int maxChars);
  void SetSpinRange(int spinId, int low, int high);

  // Tool tips: the text of each control is the string resource with the control's id.
  void AddToolTips(const std::vector<int>& ids);

  struct Accelerator {
    QKeySequence key;
    int commandId;
  };
  void SetAccelerators(const std::vector<Accelerator>& table);

  // Centres the dialog over its owner (or the screen without one).
  void CenterOverOwner();

  // Command routing; returns true when handled. The base handles IDOK, IDCANCEL and the Help
  // button (id 9) of a dialog that has help.
  virtual bool OnCommand(int id, int code);
  void Notify(int id, int code);

  const DialogTemplate& Template() const { return m_template; }
  // A control's rectangle as the template gives it, in pixels.
  QRect TemplateRect(int id) const;

 protected:
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(1); }
  virtual void OnCancel() { EndDialog(2); }

  void reject() override;  // Esc and the close box
  void accept() override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Widens the controls whose texts the desktop's font makes wider than their rectangles.
  void FitTexts();
  bool ShowHelp();  // false when the dialog has none
  QWidget* CreateControl(const ControlTemplate& control);
  void WireControl(QWidget* widget, const ControlTemplate& control);

  DialogTemplate m_template;
  std::map<int, QWidget*> m_controls;
  std::map<int, int> m_spinBuddy;  // spin id -> edit id
  bool m_ending = false;
};

}  // namespace dialogs
