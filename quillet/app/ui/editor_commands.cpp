// The main window's commands as a table: a button, a menu key or a child's notification
// arrives as (id, code) and reaches the handler of its row.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/app/ui/editor_optimize.h"
#include "quillet/app/ui/editor_preview.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace {
// OnCommand tests a row for this value before it compares the real code, so it must differ from
// the notification codes that rows name. BN_CLICKED, for one, is 0.
constexpr int kAnyCode = -1;
}  // namespace

// The handlers are lambdas without captures, which convert to plain function pointers. The window
// comes in as an argument, so the table holds no state of a particular dialog.
struct CEditorDlg::CommandRoute {
  int id;
  int code;  // the notification the handler acts on; kAnyCode: every one (it looks itself)
  void (*run)(CEditorDlg& dialog, int id, int code);
};

// The table is built on the first call and shared from then on. An id may have several rows, one
// per notification, as IDC_IMAGE has. Two rows that match the same id and code would both run, in
// table order.
const std::vector<CEditorDlg::CommandRoute>& CEditorDlg::CommandRoutes() {
  using D = CEditorDlg;
  constexpr int kClicked = win::BN_CLICKED;
  static const std::vector<CommandRoute> routes = {
      {IDC_FRAME_LIST, win::CBN_SELENDOK, [](D& d, int, int) { d.ShowFrame(d.m_frames->currentIndex(), false); }},
      {ID_PREVIOUS_FRAME, kAnyCode, [](D& d, int, int) { d.OnPreviousFrame(); }},
      {ID_NEXT_FRAME, kAnyCode, [](D& d, int, int) { d.OnNextFrame(); }},
      // The frame list's context menu and keys (editor_frame_commands.cpp).
      {ID_FRAMES_DELETE, kClicked, [](D& d, int id, int) { d.OnFrameCommand(id); }},
      {ID_FRAMES_DUPLICATE, kClicked, [](D& d, int id, int) { d.OnFrameCommand(id); }},
      {ID_FRAMES_MOVE_EARLIER, kClicked, [](D& d, int id, int) { d.OnFrameCommand(id); }},
      {ID_FRAMES_MOVE_LATER, kClicked, [](D& d, int id, int) { d.OnFrameCommand(id); }},
      {ID_FRAMES_REVERSE, kClicked, [](D& d, int id, int) { d.OnFrameCommand(id); }},
      {ID_FRAMES_SET_DELAY, kClicked, [](D& d, int id, int) { d.OnFrameCommand(id); }},
      {ID_FRAMES_EXPORT_PNG, kClicked, [](D& d, int, int) { d.OnExportFramesAsPng(); }},
      {ID_FRAMES_INSERT, kClicked, [](D& d, int, int) { d.OnInsertFramesFromFile(); }},
      {ID_TOOL_ERASER, kAnyCode, [](D& d, int id, int) { d.SelectTool(id); }},
      {ID_TOOL_PEN, kAnyCode, [](D& d, int id, int) { d.SelectTool(id); }},
      {ID_TOOL_SELECT_FILL, kAnyCode, [](D& d, int id, int) { d.SelectTool(id); }},
      {ID_TOOL_FILL, kAnyCode, [](D& d, int id, int) { d.SelectTool(id); }},
      {ID_TOOL_CROP, kAnyCode, [](D& d, int, int) { d.OnCrop(); }},
      {IDC_TRANSPARENT_SWATCH, kAnyCode, [](D& d, int id, int code) { d.OnSwatch(id, code); }},
      {IDC_FOREGROUND_SWATCH, kAnyCode, [](D& d, int id, int code) { d.OnSwatch(id, code); }},
      {IDC_BACKGROUND_SWATCH, kAnyCode, [](D& d, int id, int code) { d.OnSwatch(id, code); }},
      {IDC_IMAGE, QN_UNDO_CHANGED,
       [](D& d, int, int) {
         d.UpdateUndoButtons();
         d.m_paletteWnd->InvalidateUsage();  // every pixel edit is an undo step
       }},
      {IDC_IMAGE, QN_PICKED, [](D& d, int, int) { d.OnPicked(); }},
      {IDC_PALETTE, QN_PALETTE_SEL_CHANGED, [](D& d, int, int) { d.OnPaletteSelection(); }},
      {ID_ZOOM_IN, kAnyCode, [](D& d, int id, int) { d.OnZoom(id); }},
      {ID_ZOOM_OUT, kAnyCode, [](D& d, int id, int) { d.OnZoom(id); }},
      {ID_ACTUAL_SIZE, kAnyCode, [](D& d, int id, int) { d.OnZoom(id); }},
      {ID_UNDO, kAnyCode, [](D& d, int, int) { d.OnUndoRedo(false); }},
      {ID_REDO, kAnyCode, [](D& d, int, int) { d.OnUndoRedo(true); }},
      {IDC_SIMILARITY, win::EN_CHANGE, [](D& d, int, int) { d.OnSimilarityChanged(); }},
      {ID_OPEN, kAnyCode, [](D& d, int, int) { d.OnOpen(); }},
      {ID_SAVE_AS, kAnyCode, [](D& d, int, int) { d.OnSaveAs(); }},
      {ID_OPTIONS, kAnyCode, [](D& d, int, int) { d.OnOptions(); }},
      {ID_HELP, kAnyCode, [](D& d, int, int) { d.OnHelp(); }},
      {ID_PREVIEW, kClicked,
       [](D& d, int, int) {
         // Without a document the click does nothing, yet it still counts as handled because the
         // id has a row.
         if (d.m_doc) PreviewDocument(&d, *d.m_doc, d.Saves());
       }},
      {ID_OPTIMIZE, kClicked, [](D& d, int id, int) { d.Optimize(id); }},
      {ID_OPTIMIZATION_WIZARD, kClicked, [](D& d, int id, int) { d.Optimize(id); }},
      {ID_OPTIMIZE_WITH_PRESETS, kClicked, [](D& d, int id, int) { d.Optimize(id); }},
      {ID_FILE_PROPERTIES, kClicked, [](D& d, int, int) { d.OnProperties(); }},
      {IDC_COLOR_SWATCH, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_ADD_COLOR, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_DELETE_COLOR, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_REPLACE_COLOR, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_LOAD, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_SAVE, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_GRADIENT, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_MARK_UNUSED, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_SELECT_UNUSED, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_PALETTE_SORT, kAnyCode, [](D& d, int id, int code) { d.OnPaletteCommand(id, code); }},
      {ID_SWAP_COLORS, kClicked, [](D& d, int, int) { d.OnSwapColors(); }},
      {ID_APPLY_TRANSPARENT_TO_ALL, kClicked, [](D& d, int, int) { d.OnApplyTransparentToAll(); }},
      {IDC_TRANSPARENT, kClicked, [](D& d, int, int) { d.OnTransparentSwitch(); }},
      {IDC_TRANSPARENT_INDEX, win::EN_CHANGE, [](D& d, int, int) { d.OnTransparentEdited(); }},
  };
  return routes;
}

// Looks the id up in the table and falls back to the base class only when no row names it. The
// return value tells whether the id was recognised, not whether a handler ran.
bool CEditorDlg::OnCommand(int id, int code) {
  // m_ready is set near the end of OnInitDialog. Until then, notifications raised while the fields
  // are being filled must not reach handlers that expect a finished window. Cancel is exempt, so
  // the dialog can still be closed.
  if (!m_ready && id != win::IDCANCEL) return false;
  // An id of the table is handled here, whichever notification came; the rest go to the base.
  bool handled = false;
  for (const CommandRoute& route : CommandRoutes()) {
    if (route.id != id) continue;
    // Set on the id alone. A notification from IDC_SIMILARITY other than EN_CHANGE runs nothing
    // here, but it is also kept from the base class.
    handled = true;
    // The loop goes on after a match because a later row may hold the wanted code. For IDC_IMAGE
    // with QN_PICKED, the QN_UNDO_CHANGED row is passed over and the next one calls OnPicked.
    if (route.code == kAnyCode || route.code == code) route.run(*this, id, code);
  }
  if (!handled) handled = CDialogBase::OnCommand(id, code);
  // Runs after each command that gets past the m_ready test, even one that nobody handled, so a
  // handler that changes what the similarity controls depend on need not refresh them itself.
  UpdateSimilarityVisibility();
  return handled;
}

// Serves three table rows. The id is passed on so that OptimizeDocument can tell which of the
// commands was chosen; without a document the command is ignored.
void CEditorDlg::Optimize(int id) {
  if (m_doc) OptimizeDocument(this, *m_doc, id);
}
