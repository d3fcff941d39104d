#pragma once
// Every modal thing the programs show (message boxes, file dialogs, the colour and font
// choosers) goes through one interface. The programs install the Qt one at start; tests
// install a scripted one that answers from a list and fails loudly on a box it did not
// expect. With none installed (quillet-cli, engine code in tests) a headless one prints
// message boxes to stderr and answers the default button.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QWidget;

namespace dialogs {

struct FileDialogRequest {
  QWidget* owner = nullptr;
  bool save = false;
  bool folder = false;       // choose an existing folder, not a file
  bool multiple = false;     // open: more than one file may be chosen (FileDialogResult::paths)
  QString title;             // empty: the dialog's own
  QString filter;            // pairs "text|pattern|text|pattern|" as the programs write them
  QString defaultExtension;  // without the dot; appended when the user typed none
  QString initialPath;       // folder or file name to start with
  unsigned flags = 0;        // win::OFN_*
  // An extra check box some save dialogs carry ("Save comment"); empty: none.
  QString checkBoxText;
  bool checkBoxState = false;
  // F1 in the dialog opens this help file at this section (WinHelp); empty: no help.
  QString helpFile;
  int helpContext = 0;
};

struct FileDialogResult {
  QString path;  // the first file chosen
  bool checkBoxState = false;
  QStringList paths{};  // with FileDialogRequest::multiple: every file chosen; empty: only `path`
};

// A font in the terms the programs store it (height in pixels, negative for character height).
struct FontChoice {
  QString faceName;
  int height = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint32_t color = 0;  // 0x00BBGGRR
  // The dialog's effects: a colour list (the 16 standard colours) beside the style boxes.
  bool effects = false;
  // Sizes the dialog may hand back, in points at the screen's resolution (0: no limit).
  int minPointSize = 0;
  int maxPointSize = 0;
};

// The 16 colours a font dialog with effects offers, in its order (0x00BBGGRR each).
struct NamedColor {
  uint32_t color;
  const char* name;
};
extern const NamedColor kStandardFontColors[16];
// The entry of `colour` in that list, or -1 when it is not one of them.
int StandardFontColorIndex(uint32_t color);

// The face name a font dialog hands back. A face that is not installed (Arial on Linux)
// opens the dialog on another family; unless the user then picks a family other than the
// one the dialog opened on, the requested name is kept.
QString FaceNameAfterDialog(const QString& requested, const QString& openedOn, const QString& chosen);

class ModalUi {
 public:
  virtual ~ModalUi() = default;
  // Returns win::IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) = 0;
  virtual std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request) = 0;
  // Colour 0x00BBGGRR; nullopt when cancelled.
  virtual std::optional<uint32_t> ChooseColor(QWidget* owner, uint32_t initial) = 0;
  virtual bool ChooseFont(QWidget* owner, FontChoice& font) = 0;
  // The programs' own modal dialogs (CDialogBase::DoModal, after initialising and placing
  // the dialog): the result to end with, or nullopt to run the dialog's own modal loop.
  virtual std::optional<int> RunDialog(QWidget& dialog);
};

ModalUi& Modal();
void SetModalUi(ModalUi* ui);  // nullptr: back to the headless one

// Splits "text|pattern|text|pattern|" (any separator given) into (text, pattern) pairs.
QList<std::pair<QString, QString>> ParseFilter(const QString& filter, QChar separator = QLatin1Char('|'));

}  // namespace dialogs
