#pragma once
// The editor's main window: hosts the picture, the palette and the frame controls and turns
// buttons, keys and the children's notifications into calls on the document and windows.
// The handlers live in files by topic: editor_file.cpp (open, save), editor_frames.cpp
// (frame list, showing a frame, enabling rules), editor_tools.cpp (tools, pick mode, zoom,
// undo, similarity), editor_undo_host.cpp (what the undo list asks of the window),
// editor_properties.cpp and editor_crop.cpp (the two document edits with their dialogs),
// editor_palette.cpp (the palette commands and how a palette change reaches the document);
// editor_commands.cpp routes each command id to its handler.
#include "libs/dialogs/ui/dialog_base.h"
#include "libs/imaging/cpalette.h"
#include "quillet/app/editor/editor_saves.h"
#include "quillet/app/editor/pick_mode.h"
#include "quillet/document/frame_edits.h"
#include "quillet/image/undo_host.h"
#include "quillet/palette/palette_edit.h"
#include "quillet/palette/palette_formats.h"
#include "quillet/palette/palette_marks.h"
#include "quillet/resources/quillet_ids.h"

#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class CAGDoc;
class CGifNode;
class CFrameCombo;
class CImageEditWnd;
class CIndexSwatch;
class CColorWnd1;
class CPaletteWnd;
class CIconButton;
namespace common {
class CImageList;
}

class CEditorDlg : public dialogs::CDialogBase, public image::IUndoFrameHost {
  Q_OBJECT
 public:
  explicit CEditorDlg(const QString& commandLinePath = QString(), QWidget* owner = nullptr);
  ~CEditorDlg() override;

  bool OnCommand(int id, int code) override;

  // Opens `path` into a new document; the old one stays when that fails.
  bool ShowFile(const QString& path);
  // After a crop or its undo: the current frame-list entry shows `node`.
  void ShowNodeAtCurrent(CGifNode* node);
  // Enabling rules of every document command.
  void RefreshControls();
  // Title: "Quillet", and " - (nX)" with the zoom when a document is open.
  void UpdateTitle();
  QString TitleText() const;

  CAGDoc* Document() const { return m_doc.get(); }
  // The window's saves: where the optimiser after a save is installed.
  editor::CEditorSaves& Saves() { return m_saves; }
  CGifNode* CurrentFrame() const { return m_frame; }
  CImageEditWnd* ImageWindow() const { return m_image; }
  CPaletteWnd* PaletteWindow() const { return m_paletteWnd; }
  CFrameCombo* FrameList() const { return m_frames; }
  CIndexSwatch* Swatch(int id) const;
  const platform::CPalette& WorkingPalette() const { return m_palette; }
  int WorkingPaletteCount() const { return m_paletteCount; }
  int Foreground() const { return m_foreground; }
  int Background() const { return m_background; }
  // The tool, or while a swatch is picked the swatch's control id.
  int CurrentTool() const { return m_pick.Active() ? editor::ControlOfPickTarget(m_pick.Target()) : m_tool; }
  QSize MinimumTrackSize() const { return m_minSize; }
  bool IsReady() const { return m_ready; }
  const QString& Path() const { return m_path; }

  // IUndoFrameHost.
  int CurrentFrameNumber() const override;
  void SwitchToFrame(int frameNumber) override;
  void MarkModified() override;
  document::FrameProperties ReadFrameProperties() override;
  void ApplyFrameProperties(const document::FrameProperties& values) override;
  int CurrentTransparentIndex() override;
  void SetTransparency(bool on, int index) override;
  void SetTransparentIndex(int index) override;
  std::unique_ptr<CGifNode> ReplaceCurrentFrameNode(std::unique_ptr<CGifNode> node) override;
  void SwapFrameEdit(document::FrameEdit& edit) override;

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The commands: which handler an id reaches, and on which notification (editor_commands.cpp).
  struct CommandRoute;
  static const std::vector<CommandRoute>& CommandRoutes();
  void Optimize(int id);  // Optimize, the wizard or the presets, on the document shown
  void AttachChildren();
  void MakeImageLists();
  void OnOptions();
  void OnHelp();
  void OnOpen();
  void OnSaveAs();
  // editor_desktop.cpp: icon, keys, dropped files, Ctrl+wheel.
  void InstallDesktopHandling();
  void OpenDroppedFile(const QString& path);
  // Asks `question` about a modified document before it goes (closing, or another file
  // replacing it); false when the user keeps it: Cancel, or a save of Yes that did not
  // happen (the report's Abort, a failed write), so no edit is lost without a word.
  bool AskToSaveModified(int question);
  void LayOut(const QSize& size);

  // Frames.
  void FillFrameList();
  void ShowFrame(int item, bool forceRebuild);
  bool RebuildWorkingPalette();
  void ShowTransparency();
  void OnTransparentSwitch();
  void OnTransparentEdited();
  void OnApplyTransparentToAll();
  void UpdateFrameButtons();
  void OnPreviousFrame();
  void OnNextFrame();
  void ShowColorReadout();
  // The frame commands (editor_frame_commands.cpp): the frame list's context menu and keys.
  void InstallFrameListMenu();
  void OnFrameCommand(int id);
  // Export Frame(s) as PNG: which frames and pixels, then the folder; written by the engine.
  void OnExportFramesAsPng();
  // Insert Frames from File: a GIF or PNG files after the current frame, one undo step.
  void OnInsertFramesFromFile();
  // Records a frame command's step and shows its result, or reports why it was refused; the
  // frames in `keep` (places after the command) stay chosen in the list.
  void ApplyFrameEdit(document::FrameEditResult result, std::optional<document::FrameRange> keep = std::nullopt);
  // After a frame command or its undo: the list refilled, frame `frame` shown, every window
  // that counts frames or pixels told.
  void ShowFramesAfterEdit(int frame);

  // Tools.
  void SelectTool(int tool);
  void ResetTool();
  void CheckToolButton(int tool);
  void ReleaseSwatches(int except);
  void OnSwatch(int id, int code);
  void OnPaletteSelection();
  void OnPicked();
  int PickTargetIndex() const;
  void AssignPickedIndex(int index);
  void SetForegroundIndex(int index);
  void SetBackgroundIndex(int index);
  void OnSwapColors();
  void OnUndoRedo(bool redo);
  void UpdateUndoButtons();
  void OnSimilarityChanged();
  void OnZoom(int id);
  void OnCrop();        // editor_crop.cpp
  void OnProperties();  // editor_properties.cpp
  void UpdateSimilarityVisibility();
  void DisablePaletteCommands();
  void ApplyPaletteCommandRules();

  // Palette commands (editor_palette.cpp).
  bool OnPaletteCommand(int id, int code);
  bool ConfirmPaletteCommand();
  bool StartPaletteCommand();  // confirmation, then the snapshot
  // `places`: where the command put each entry of the snapshot (palette::EntryPlaces).
  void ApplyPaletteChange(bool askRemap, const palette::EntryPlaces& places);
  void EndPaletteCommand();
  std::vector<int> SelectedEntries() const;
  void SetWorkingEntries(const palette::Entries& entries, int count);
  // The command's new palette goes to the window, then Applying a change (with the remap
  // question) and the end of the command. Entries stay in place unless `places` says otherwise.
  void CommitPaletteEdit(const palette::Entries& entries, int count, bool keepSelection,
                         const std::optional<palette::EntryPlaces>& places = std::nullopt);
  void OnAddColors();
  void OnDeleteColors();
  void OnReplaceColor();
  void OnEditOneColor();
  void OnSavePalette();
  void OnLoadPalette();
  // The pixels per entry the palette window shows: the frame shown and its palette's frames.
  palette::EntryUsage PaletteUsageShown() const;
  void OnSortColors();
  void OnGradient();

  QString m_path;             // full path of the open file
  QString m_commandLinePath;  // opened as soon as the window is up
  int m_transparentShown = -1;
  std::unique_ptr<CAGDoc> m_doc;
  editor::CEditorSaves m_saves;
  CGifNode* m_frame = nullptr;       // the frame shown, a node of m_doc
  bool m_shownHasLocal = false;      // whether that frame had a local palette (the node may be gone)
  platform::CPalette m_palette;      // working palette of the current frame (256 entries)
  palette::ColorNames m_colorNames;  // names of the colours of the last palette file loaded
  int m_paletteCount = 0;            // entries in use
  int m_foreground = 0;
  int m_background = 1;
  int m_wheelZoom = 0;            // Ctrl+wheel rotation not yet turned into a zoom step (1/8 degree)
  palette::Entries m_snapshot{};  // the working palette at the start of a palette command
  int m_snapshotCount = 0;
  int m_sortKey = 0;  // Sort by's last key while the program runs (palette::SortKey)

  CFrameCombo* m_frames = nullptr;
  CPaletteWnd* m_paletteWnd = nullptr;
  CImageEditWnd* m_image = nullptr;
  CIndexSwatch* m_fgSwatch = nullptr;
  CIndexSwatch* m_bgSwatch = nullptr;
  CIndexSwatch* m_trSwatch = nullptr;
  CColorWnd1* m_colorWnd = nullptr;
  std::unique_ptr<common::CImageList> m_lists[3];

  QSize m_minSize;                    // the size after start-up: the window never gets smaller
  QSize m_lastSize;                   // size of the last layout
  int m_tool = quillet::ID_TOOL_PEN;  // ID_TOOL_PICK while a swatch is picked
  editor::PickMode m_pick;
  bool m_ready = false;
  bool m_previewing = false;
  bool m_settingNumbers = false;  // the dialog itself is writing into the similarity or transparent index
};
