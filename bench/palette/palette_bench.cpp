// Sort by of the whole palette with remap, through the main window: from the button press to
// the repainted window, on a 1000 × 1000 frame, on 259 frames of 1000 × 175 sharing the global
// palette, and on the corpus's 259-frame animation ($QUILLET_CORPUS/real/imagegif-sample_big.gif,
// skipped without it), whose frames have palettes of their own. The key alternates
// between red and green, so every press changes the palette and moves pixels in every frame
// on it. Run with QT_QPA_PLATFORM=offscreen.
#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/dialog_base.h"
#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/app/ui/editor_dlg.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/save_options.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/palette_templates.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace quillet;

namespace {

// Yes to the remap question; Sort by answered with the key of the press.
class BenchModal : public dialogs::ModalUi {
 public:
  int MessageBox(QWidget*, const QString&, const QString&, unsigned) override { return win::IDYES; }
  std::optional<dialogs::FileDialogResult> FileDialog(const dialogs::FileDialogRequest&) override { return {}; }
  std::optional<uint32_t> ChooseColor(QWidget*, uint32_t) override { return {}; }
  bool ChooseFont(QWidget*, dialogs::FontChoice&) override { return false; }
  std::optional<int> RunDialog(QWidget& w) override {
    auto& d = dynamic_cast<dialogs::CDialogBase&>(w);
    if (d.Template().id == IDD_SORT_BY) d.CheckItem(key == 0 ? IDC_SORT_RED : IDC_SORT_GREEN, true);
    d.Notify(win::IDOK, win::BN_CLICKED);
    return d.result();
  }
  int key = 0;
};

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

// `frames` frames of width × height, all on one 256-colour global palette.
QString WriteFrames(const QString& name, int width, int height, int frames) {
  const QString path = Folder().filePath(name);
  std::vector<platform::PALETTEENTRY> colors(256);
  for (int i = 0; i < 256; ++i) colors[size_t(i)] = {uint8_t(i), uint8_t(i * 37), uint8_t(255 - i), 0};
  CAGDoc doc;
  doc.AddHeader(width, height, 256, 0, colors.data());
  std::vector<uint8_t> px(size_t(width * height));
  for (int f = 0; f < frames; ++f) {
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i % size_t(width)) ^ (i / size_t(width)) ^ size_t(f));
    doc.AddImage({.width = width,
                  .height = height,
                  .pixels = px,
                  .delay = 4,
                  .disposal = 1,
                  .nameOrPath = QStringLiteral("f%1").arg(f)});
  }
  doc.SetQuietSave(true);
  return doc.OnSaveDocument(path, document::SaveOptionsFrom(base::Settings())) ? path : QString();
}

void SortWithRemap(benchmark::State& state, const QString& path) {
  if (path.isEmpty()) {
    state.SkipWithError("no file (QUILLET_CORPUS not set?)");
    return;
  }
  BenchModal modal;
  dialogs::SetModalUi(&modal);
  CEditorDlg dialog;
  dialog.Create();
  if (!dialog.ShowFile(path)) {
    state.SkipWithError("cannot open");
    return;
  }
  dialog.resize(1280, 1024);
  QApplication::processEvents();
  int onPalette = 0;
  for (int f = 0; f < dialog.Document()->GetFrameCount(); ++f)
    onPalette += dialog.Document()->GetFrame(f)->GetLocalPalette() == nullptr;
  for (auto _ : state) {
    dialog.PaletteWindow()->SetCurSel(-1);
    for (int i = 0; i < dialog.WorkingPaletteCount(); ++i) dialog.PaletteWindow()->SetCurSel(i);
    dialog.Notify(ID_PALETTE_SORT, win::BN_CLICKED);  // the Sort by button
    dialog.repaint();                                 // the whole window, picture included
    modal.key ^= 1;
  }
  state.SetLabel(std::to_string(onPalette) + " frames on the palette, " + std::to_string(dialog.WorkingPaletteCount()) +
                 " colours");
  dialogs::SetModalUi(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  InstallQuilletStrings();
  settings::SetRegistryFile(Folder().filePath("registry.json"));
  base::ResetSettingsToDefaults();
  base::Settings().SetConfirmPaletteOperations(false);
  const QString corpus = qEnvironmentVariable("QUILLET_CORPUS");
  const QString animation = corpus.isEmpty() ? QString() : corpus + "/real/imagegif-sample_big.gif";
  benchmark::RegisterBenchmark("SortWithRemap/frame_1000x1000", SortWithRemap, WriteFrames("big.gif", 1000, 1000, 1))
      ->Unit(benchmark::kMillisecond);
  // The corpus animation gives every frame a palette of its own; the shared case is made here
  // at its size.
  benchmark::RegisterBenchmark("SortWithRemap/shared_259x1000x175", SortWithRemap,
                               WriteFrames("shared.gif", 1000, 175, 259))
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SortWithRemap/corpus_sample_big", SortWithRemap, animation)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  settings::SetRegistryFile(QString());
  return 0;
}
