#pragma once
// The editor's "QXANYGIF" "2.0" application extension: one entry per written block, in block
// order: the block's name, for an image with a source path byte 0x02 and the path, then byte
// 0x01; the whole followed by one NUL.
#include <QByteArray>
#include <QString>

class CAGDoc;
class CGifNode;

namespace document {

// Names the document's nodes from the extension data (node j takes entry j - 1).
void ApplyNameExtension(CAGDoc& doc, const QByteArray& data);

// The entry of one node, without the closing 0x01.
QByteArray NameEntry(const CGifNode& node);

// Names and paths are written as UTF-8; text that is not valid UTF-8 (older files) is read
// as Latin-1.
QString DecodeNameText(const QByteArray& bytes);

}  // namespace document
