#pragma once
// The editor's Preview command: the document as a file would hold it, played in the
// Preview dialog.
class CAGDoc;
namespace editor {
class CEditorSaves;
}
class QWidget;

// Saves `doc` quietly (its modified flag kept) to a new "fdx" temporary file, plays that
// file and removes it afterwards, whatever happened.
void PreviewDocument(QWidget* owner, CAGDoc& doc, editor::CEditorSaves& saves);
