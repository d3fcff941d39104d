#pragma once
// Small helpers every part of the editor uses.
#include <QRect>
#include <QString>
#include <cstdint>

class QWidget;

namespace base {

// The program's main window (owner of boxes that have none); null before it exists.
QWidget* MainWindow();
void SetMainWindow(QWidget* window);

// Runs the event loop for at least `ms` milliseconds, or until input arrives when
// `stopOnInput` is set (the waiting clicks and keys are then discarded).
// Returns 0 when the application is quitting, else 1.
int PumpFor(uint32_t ms, bool stopOnInput);
// Lets the events already waiting through and returns at once (no wait when none are
// waiting), for long work that must stay responsive without slowing down. 0 when the
// application is quitting, else 1.
int PumpWaiting();

// True when `path` names an existing file or folder; *size gets the low 32 bits of the size.
// Network shares are mounted into the file system here, so there is no connection to retry.
bool FileExists(const QString& path, uint32_t* size = nullptr);

// Where temporary output goes: the system's temporary folder, else `saveDir` (the save
// folder), else the current folder.
QString TemporaryFolder(const QString& saveDir);

// The manual's section (help context) of each of the editor's own dialogs, by template id;
// 0 for a template without one.
int HelpContextOfDialog(int templateId);

// The open dialog for GIF files: filter and title are string ids (title 0: none).
QString ChooseGifToOpen(QWidget* owner, int filterId, int titleId, const QString& defExt, const QString& helpFile,
                        int helpContext);

// The standard open or save dialog for other files. `filter` ends with its separator
// character, which separates the pairs. `fileBuffer` holds the initial and the chosen name.
// In save mode the chosen name's extension is turned into lower case. F1 opens the program's
// manual at `helpContext` (0: no help). 1 on OK, else 0.
int ChooseFile(QWidget* owner, bool save, const QString& title, const QString& filter, const QString& defExt,
               QString& fileBuffer, int helpContext = 0);

// Title with the zoom in parentheses: cut at the first "(" (or add a space), then
// "(%dX)" or, for reductions, "(1/%dX)".
QString ZoomTitle(const QString& title, int zoom);

// Image-view coordinate scaling: zoom 1 unchanged, n > 1 multiplies, -n divides (toward 0).
int ScaleByZoom(int value, int zoom);

// Fills the part of `area` inside `bufferRect` of a 3-bytes-per-pixel buffer that covers
// `bufferRect` (rows of bufferRect.width()*3 bytes) with the colour 0x00BBGGRR.
void FillRgbRect(const QRect& area, const QRect& bufferRect, uint8_t* rgb, uint32_t color);

}  // namespace base
