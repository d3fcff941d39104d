/*
 * Sends modal requests to whichever ModalUi is current, starting with a headless one that needs no
 * window. g_current is never null, because SetModalUi puts the headless object back when given
 * nullptr. An installed object is not owned here and must outlive its use.
 */
#include "libs/dialogs/modal.h"
#include "libs/platform/win_types.h"

#include <cstdio>

namespace dialogs {
namespace {

class HeadlessModalUi : public ModalUi {
 public:
  int MessageBox(QWidget*, const QString& text, const QString& caption, unsigned style) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    // Questions get the answer that declines, No or Cancel, so unattended code does not agree to
    // anything.
    switch (style & win::MB_TYPEMASK) {
      case win::MB_YESNO: return win::IDNO;
      case win::MB_YESNOCANCEL:
      case win::MB_OKCANCEL: return win::IDCANCEL;
      default: return win::IDOK;
    }
  }
  std::optional<FileDialogResult> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<uint32_t> ChooseColor(QWidget*, uint32_t) override { return std::nullopt; }
  bool ChooseFont(QWidget*, FontChoice&) override { return false; }
};

HeadlessModalUi g_headless;
ModalUi* g_current = &g_headless;
}  // namespace

std::optional<int> ModalUi::RunDialog(QWidget&) { return std::nullopt; }

ModalUi& Modal() { return *g_current; }
void SetModalUi(ModalUi* ui) { g_current = ui ? ui : &g_headless; }

// "Text|*.txt|" splits into three parts; the empty last one has no partner and is dropped, leaving
// one pair. A wholly empty pair ends the list early.
QList<std::pair<QString, QString>> ParseFilter(const QString& filter, QChar separator) {
  QStringList parts = filter.split(separator);
  QList<std::pair<QString, QString>> pairs;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    pairs.append({parts[i], parts[i + 1]});
  }
  return pairs;
}

const NamedColor kStandardFontColors[16] = {
    {0x000000, "Black"},  {0x000080, "Maroon"},  {0x008000, "Green"}, {0x008080, "Olive"},
    {0x800000, "Navy"},   {0x800080, "Purple"},  {0x808000, "Teal"},  {0x808080, "Gray"},
    {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},     {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},   {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},  {0xFFFFFF, "White"},
};

// The top byte is ignored, so 0xFF0000FF is looked up as 0x0000FF and gives 9, Red.
int StandardFontColorIndex(uint32_t color) {
  for (int i = 0; i < 16; ++i)
    if (kStandardFontColors[i].color == (color & 0x00FFFFFF)) return i;
  return -1;
}

QString FaceNameAfterDialog(const QString& requested, const QString& openedOn, const QString& chosen) {
  if (requested.isEmpty() || chosen.compare(openedOn, Qt::CaseInsensitive) != 0) return chosen;
  return requested;
}

}  // namespace dialogs
