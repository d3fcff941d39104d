/*
 * Builds a dialog's widgets from a template table and turns their signals into numeric commands.
 * The constructor creates, places, numbers and wires each control; DoModal or Create then runs
 * OnInitDialog, which cannot happen in the constructor because the subclass part does not exist
 * yet. Wired signals, accelerators, Enter and NotifyParent meet in Notify, which calls the virtual
 * OnCommand and catches a failed allocation there. m_controls maps ids to the current widgets, and
 * m_ending, set by EndDialog, tells the closing code whether the dialog has really been ended.
 */
#include "libs/dialogs/ui/dialog_base.h"

#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/spin_control.h"
#include "libs/dialogs/ui/text_fit.h"
#include "libs/dialogs/ui/win_help.h"
#include "libs/platform/strings.h"
#include "libs/platform/win_types.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QVariant>

#include <new>

namespace dialogs {
namespace {
const char kIdProperty[] = "controlId";
// Read while a dialog is being constructed, so a factory installed later does not change the
// buttons of existing dialogs.
IconButtonFactory g_iconButtonFactory = nullptr;
void (*g_centring)(QWidget*, QWidget*) = nullptr;

QString TextOf(const ControlTemplate& c) { return c.text ? QString::fromUtf8(c.text) : QString(); }
}  // namespace

void SetIconButtonFactory(IconButtonFactory factory) { g_iconButtonFactory = factory; }
void SetCentringHook(void (*centre)(QWidget* window, QWidget* owner)) { g_centring = centre; }

void SetControlId(QWidget* widget, int id) { widget->setProperty(kIdProperty, id); }

int ControlId(const QWidget* widget) {
  QVariant v = widget ? widget->property(kIdProperty) : QVariant();
  return v.isValid() ? v.toInt() : 0;
}

// The search starts at the parent, so a dialog passed as `from` reports to a dialog above it, not
// to itself. Plain containers in between are stepped over, and without any dialog above the
// notification is dropped. Custom controls need this route because WireControl connects only the
// widget classes it knows.
void NotifyParent(QWidget* from, int code) {
  int id = ControlId(from);
  for (QWidget* w = from ? from->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* dialog = qobject_cast<CDialogBase*>(w)) {
      dialog->Notify(id, code);
      return;
    }
  }
}

// The template is copied, but its caption and texts are bare pointers, so the strings behind them
// must outlive the dialog's use of them.
CDialogBase::CDialogBase(const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(owner), m_template(dialogTemplate) {
  setWindowTitle(QString::fromUtf8(m_template.caption));
  // Integer division rounds down: 200 by 100 units become 200·6/4 = 300 by 100·13/8 = 162 pixels.
  QSize size(DluToPixelsX(m_template.cx), DluToPixelsY(m_template.cy));
  resize(size);
  if (!m_template.resizable) setFixedSize(size);
  setSizeGripEnabled(false);
  for (const ControlTemplate& control : m_template.controls) {
    QWidget* widget = CreateControl(control);
    QRect rect = DluToPixels(control.x, control.y, control.cx, control.cy);
    // A drop-down list's rectangle includes its dropped list; the control shows one line.
    if (control.kind == ControlKind::DropList) rect.setHeight(widget->sizeHint().height());
    widget->setGeometry(rect);
    SetControlId(widget, control.id);
    // When an id occurs twice, the later widget takes the entry and GetDlgItem finds only that
    // one. Earlier controls must already be here when a spin is wired, since its buddy is found
    // through this map.
    m_controls[control.id] = widget;
    WireControl(widget, control);
  }
  FitTexts();
}

void CDialogBase::FitTexts() {
  std::vector<QWidget*> controls;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->property(kIdProperty).isValid()) controls.push_back(child);
  const int grow = FitTextControls(controls, width());
  if (grow == 0) return;
  const QSize size(width() + grow, height());
  resize(size);
  // The old fixed size would still clamp the resize above, so the limit itself has to move: a
  // dialog fixed at 300 pixels that grows by 12 becomes fixed at 312.
  if (!m_template.resizable) setFixedSize(size);
}

CDialogBase::~CDialogBase() {
  // Hiding during destruction takes the focus away from an edit, whose signals would come
  // back to a dialog that is half gone.
  m_ending = true;
  // The child widgets are destroyed later, by the base class, when m_controls no longer exists.
  // The lambdas of WireControl have this dialog as their context object, so this call removes them
  // too.
  for (const auto& [id, widget] : m_controls) QObject::disconnect(widget, nullptr, this, nullptr);
}

// The result must not be null, as the constructor uses it at once; this binds an installed icon
// button factory as well. The parent is the dialog, which thereby owns the widget.
QWidget* CDialogBase::CreateControl(const ControlTemplate& c) {
  QString text = TextOf(c);
  switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* b = new QPushButton(text, this);
      // Qt makes push buttons in a dialog auto-default, which would let the focused one become the
      // default button. Only the template's choice should count.
      b->setAutoDefault(false);
      b->setDefault(c.kind == ControlKind::DefPushButton);
      return b;
    }
    case ControlKind::CheckBox: return new QCheckBox(text, this);
    case ControlKind::AutoRadio: return new QRadioButton(text, this);
    case ControlKind::GroupBox: return new QGroupBox(text, this);
    case ControlKind::Label: {
      auto* l = new QLabel(text, this);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return l;
    }
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit:
    case ControlKind::NumberEdit: {
      auto* e = new QLineEdit(text, this);
      e->setReadOnly(c.kind == ControlKind::ReadOnlyEdit);
      // Nine digits at most, so an accepted number fits in an int when GetItemInt reads it. The
      // edit owns the validator.
      if (c.kind == ControlKind::NumberEdit) e->setValidator(new QIntValidator(0, 999999999, e));
      return e;
    }
    case ControlKind::MultiLineEdit: return new QPlainTextEdit(text, this);
    case ControlKind::Spin: return new SpinControl(this);
    case ControlKind::DropList: return new QComboBox(this);
    case ControlKind::ListBox: return new QListWidget(this);
    case ControlKind::Progress: return new QProgressBar(this);
    case ControlKind::Frame: {
      auto* f = new QFrame(this);
      f->setFrameShape(QFrame::Box);
      f->setFrameShadow(QFrame::Sunken);
      return f;
    }
    case ControlKind::IconButton: {
      if (g_iconButtonFactory) return g_iconButtonFactory(text, this);
      auto* b = new QToolButton(this);
      b->setAutoRaise(true);
      b->setFocusPolicy(Qt::NoFocus);
      return b;
    }
    case ControlKind::Custom: {
      auto* placeholder = new QFrame(this);
      placeholder->setFrameShape(QFrame::StyledPanel);
      placeholder->setFrameShadow(QFrame::Sunken);
      return placeholder;
    }
  }
  return new QWidget(this);
}

// Texts are passed to the widgets before this runs, so building the dialog sends no EN_CHANGE.
// Afterwards SetItemText on an edit does send it, because textChanged also fires for changes made
// by code, while clicked does not fire for CheckItem. Picture buttons from the common factory
// match no branch: they report through NotifyParent, and a connection here would report each click
// twice.
void CDialogBase::WireControl(QWidget* widget, const ControlTemplate& c) {
  const int id = c.id;
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    connect(button, &QAbstractButton::clicked, this, [this, id] { Notify(id, win::BN_CLICKED); });
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    connect(edit, &QLineEdit::textChanged, this, [this, id] { Notify(id, win::EN_CHANGE); });
    connect(edit, &QLineEdit::editingFinished, this, [this, id] { Notify(id, win::EN_KILLFOCUS); });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // Fires when the user picks an entry, not when code sets the index, so filling the list during
    // initialisation notifies nobody.
    connect(combo, &QComboBox::activated, this, [this, id] {
      Notify(id, win::CBN_SELENDOK);
      Notify(id, win::CBN_SELCHANGE);
    });
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    connect(list, &QListWidget::currentRowChanged, this, [this, id] { Notify(id, win::LBN_SELCHANGE); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { Notify(id, win::LBN_DBLCLK); });
  } else if (auto* spin = qobject_cast<SpinControl*>(widget)) {
    // The buddy is the edit created just before the spin, as the classic auto-buddy does.
    auto it = m_controls.find(id);
    QLineEdit* buddy = nullptr;
    // Walks the template up to the spin and keeps the last line edit met. With edit 10, label 11,
    // edit 12 and spin 13 the buddy is 12; other kinds in between do not matter, and with no edit
    // before it the buddy is null.
    for (const ControlTemplate& other : m_template.controls) {
      if (other.id == id) break;
      if (auto* e = qobject_cast<QLineEdit*>(m_controls.count(other.id) ? m_controls[other.id] : nullptr)) {
        buddy = e;
        m_spinBuddy[id] = other.id;
      }
    }
    (void)it;
    spin->SetBuddy(buddy);
  }
}

// Returns -1 when OnInitDialog refuses, without showing anything. Centring comes after the second
// FitTexts because that may still widen the dialog.
int CDialogBase::DoModal() {
  if (!OnInitDialog()) return -1;
  FitTexts();  // again for the texts the dialog set up itself
  CenterOverOwner();
  // OnInitDialog may already have called EndDialog; entering the loop now would show a dialog that
  // is finished.
  if (m_ending) return result();
  // An installed ModalUi may supply the result itself, and then exec is never entered.
  if (const std::optional<int> scripted = Modal().RunDialog(*this)) return *scripted;
  return exec();
}

bool CDialogBase::Create() {
  bool ok = OnInitDialog();
  FitTexts();  // again for the texts the dialog set up itself
  if (!m_ending) show();
  return ok;
}

// The flag goes up before done, so a close event that arrives while the dialog is closing is not
// taken for a new Cancel.
void CDialogBase::EndDialog(int resultCode) {
  m_ending = true;
  done(resultCode);
}

QWidget* CDialogBase::GetDlgItem(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// The map entry and id move to the new control, so GetDlgItem and the item methods reach it from
// now on. Its signals are not wired here, so it has to report through NotifyParent or connections
// of its own. The old widget is deleted only once control returns to the event loop, which allows
// a call from one of its own handlers.
void CDialogBase::AttachControl(int id, QWidget* control) {
  QWidget* old = GetDlgItem(id);
  control->setParent(this);
  if (old) {
    control->setGeometry(old->geometry());
    control->setToolTip(old->toolTip());
    control->setVisible(!old->isHidden() || !isVisible());
    old->hide();
    old->deleteLater();
  }
  SetControlId(control, id);
  m_controls[id] = control;
  control->show();
}

void CDialogBase::EnableItem(int id, bool enable) {
  if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}
bool CDialogBase::IsItemEnabled(int id) const {
  QWidget* w = GetDlgItem(id);
  return w && w->isEnabled();
}
void CDialogBase::ShowItem(int id, bool show) {
  if (QWidget* w = GetDlgItem(id)) w->setVisible(show);
}
// A push button ignores setChecked until it is checkable, hence the first call. Picture buttons
// derived from CPictureButtonBase are no QAbstractButton, so this leaves them alone; they take
// SetCheck.
void CDialogBase::CheckItem(int id, bool check) {
  if (auto* b = Item<QAbstractButton>(id)) {
    b->setCheckable(true);
    b->setChecked(check);
  }
}
bool CDialogBase::IsItemChecked(int id) const {
  auto* b = Item<QAbstractButton>(id);
  return b && b->isChecked();
}

void CDialogBase::SetItemText(int id, const QString& text) {
  QWidget* w = GetDlgItem(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
  else if (w) w->setWindowTitle(text);
}

// Widgets without a text of their own fall back to the window title, which is where SetItemText
// puts it for them. An unknown id gives an empty string.
QString CDialogBase::GetItemText(int id) const {
  QWidget* w = GetDlgItem(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  return w ? w->windowTitle() : QString();
}

// Surrounding spaces are allowed: " 12 " gives 12. Empty text, other characters or a number too
// large for int give 0, which only `ok` tells from a real 0.
int CDialogBase::GetItemInt(int id, bool* ok) const {
  bool parsed = false;
  int value = GetItemText(id).trimmed().toInt(&parsed);
  if (ok) *ok = parsed;
  return parsed ? value : 0;
}

void CDialogBase::SetItemInt(int id, int value) { SetItemText(id, QString::number(value)); }

void CDialogBase::SetEditLimit(int id, int maxChars) {
  if (auto* e = Item<QLineEdit>(id)) e->setMaxLength(maxChars);
}

void CDialogBase::SetSpinRange(int spinId, int low, int high) {
  if (auto* s = Item<SpinControl>(spinId)) s->SetRange(low, high);
}

void CDialogBase::AddToolTips(const std::vector<int>& ids) {
  for (int id : ids) {
    if (QWidget* w = GetDlgItem(id)) w->setToolTip(platform::LoadString(id));
  }
}

void CDialogBase::SetAccelerators(const std::vector<Accelerator>& table) {
  for (const Accelerator& a : table) {
    auto* shortcut = new QShortcut(a.key, this);
    shortcut->setContext(Qt::WindowShortcut);
    const int id = a.commandId;
    // A key whose button is disabled does nothing, as a click on the button would.
    connect(shortcut, &QShortcut::activated, this, [this, id] {
      // Looked up at each key press, so a control attached later and its present state count. An
      // id without any control is still sent as a command.
      if (QWidget* control = GetDlgItem(id); control && !control->isEnabled()) return;
      Notify(id, win::BN_CLICKED);
    });
  }
}

void CDialogBase::CenterOverOwner() {
  if (g_centring) {
    g_centring(this, parentWidget());
    return;
  }
  QWidget* owner = parentWidget();
  QRect area = owner ? owner->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
  // Uses the frame with title bar and borders, which is also what move positions.
  QRect frame = frameGeometry();
  frame.moveCenter(area.center());
  move(frame.topLeft());
}

namespace {
void (*g_outOfMemory)(QWidget* owner) = nullptr;
}  // namespace

namespace {
// Built on first use, so installing a resolver during static initialisation elsewhere finds it
// ready.
DialogHelpResolver& HelpResolver() {
  static DialogHelpResolver resolver;
  return resolver;
}
constexpr int kHelpButton = 9;
}  // namespace

void SetDialogHelpResolver(DialogHelpResolver resolver) { HelpResolver() = std::move(resolver); }

// An empty resolver and a resolver without an entry for this template both give false, which lets
// F1 go on to the ordinary key handling.
bool CDialogBase::ShowHelp() {
  const std::optional<DialogHelp> help = HelpResolver() ? HelpResolver()(m_template.id) : std::nullopt;
  if (!help) return false;
  platform::WinHelp(this, help->helpFile, platform::HELP_CONTEXT, help->context);
  return true;
}

// An override that wants the usual OK, Cancel and Help behaviour must pass on the ids it does not
// handle itself.
bool CDialogBase::OnCommand(int id, int code) {
  if (code != win::BN_CLICKED) return false;
  if (id == kHelpButton) return ShowHelp();
  if (id == win::IDOK) {
    OnOK();
    return true;
  }
  if (id == win::IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

void SetOutOfMemoryHook(void (*report)(QWidget* owner)) { g_outOfMemory = report; }

void CDialogBase::Notify(int id, int code) {
  // A file that asks for more memory than there is must not end the program: every
  // allocation the command made is released while unwinding, its saves are discarded.
  try {
    OnCommand(id, code);
  } catch (const std::bad_alloc&) {
    if (g_outOfMemory) g_outOfMemory(this);
    else
      Modal().MessageBox(this, QStringLiteral("Not enough memory for this file."), windowTitle(),
                         win::MB_ICONEXCLAMATION);
  }
}

// Computed from the template, so it ignores the widening by FitTexts and keeps the full dropped
// height of a drop-down list. An unknown id gives an empty rectangle.
QRect CDialogBase::TemplateRect(int id) const {
  for (const ControlTemplate& c : m_template.controls)
    if (c.id == id) return DluToPixels(c.x, c.y, c.cx, c.cy);
  return {};
}

// Qt's own ways of ending a dialog are led to the virtual handlers, so a subclass can refuse them.
// EndDialog calls done directly, so the default handlers do not come back here.
void CDialogBase::reject() { OnCancel(); }
void CDialogBase::accept() { OnOK(); }

void CDialogBase::closeEvent(QCloseEvent* event) {
  // The close box is Cancel; the dialog ends only when OnCancel ends it.
  if (!m_ending) {
    // Refused in advance: if an overridden OnCancel keeps the dialog open, the window stays.
    event->ignore();
    OnCancel();
    if (m_ending) event->accept();
    return;
  }
  QDialog::closeEvent(event);
}

void CDialogBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && ShowHelp()) return;
  if (event->key() == Qt::Key_Escape) {
    OnCancel();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter goes to the default button only when the template has one.
    for (const ControlTemplate& c : m_template.controls) {
      // The first enabled default button in template order gets the command. Enter never reaches
      // QDialog's handler, which might press a button of its own choosing.
      if (c.kind == ControlKind::DefPushButton && IsItemEnabled(c.id)) {
        Notify(c.id, win::BN_CLICKED);
        return;
      }
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace dialogs
