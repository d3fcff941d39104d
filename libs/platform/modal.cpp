/*
 * Routes modal requests to one process-wide ModalUi, headless until SetModalUi installs another,
 * and splits filter strings into pairs. The headless one returns at once without waiting for a
 * user, declining or cancelling wherever the button set allows it.
 */
#include "libs/platform/modal.h"
#include "libs/platform/win_types.h"

#include <cstdio>

namespace platform {
namespace {

class HeadlessModalUi : public ModalUi {
 public:
  int MessageBox(QWidget*, const QString& text, const QString& caption, unsigned style) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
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
// The pointer is kept without ownership, so it must stay valid until replaced.
void SetModalUi(ModalUi* ui) { g_current = ui ? ui : &g_headless; }

QList<std::pair<QString, QString>> ParseFilter(const QString& filter, QChar separator) {
  QStringList parts = filter.split(separator);
  QList<std::pair<QString, QString>> pairs;
  // An unpaired last part is dropped; "A|*.a||" split at "|" gives one pair, then stops at the
  // empty one.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    pairs.append({parts[i], parts[i + 1]});
  }
  return pairs;
}

}  // namespace platform
