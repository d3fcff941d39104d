/*
 * Converts between node names with source paths and the byte entries of the name extension.
 * ApplyNameExtension splits the data and stores the decoded pieces in the nodes, while NameEntry
 * builds one entry; both must agree on the 0x02 mark.
 */
#include "quillet/document/name_extension.h"

#include "quillet/document/ag_doc.h"

#include <QList>
#include <QStringDecoder>

namespace document {

QString DecodeNameText(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end count as an error, so such text also takes the
  // Latin-1 path.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

void ApplyNameExtension(CAGDoc& doc, const QByteArray& data) {
  QByteArray text = data;
  const int nul = text.indexOf('\0');
  if (nul >= 0) text.truncate(nul);
  // "A", 0x01, "B", 0x01 splits into "A", "B" and an empty piece; empty pieces leave their node's
  // name alone.
  const QList<QByteArray> entries = text.split('\x01');
  for (int j = 1; j <= doc.GetNodeCount() && j - 1 < entries.size(); ++j) {
    const QByteArray& entry = entries[j - 1];
    CGifNode* node = doc.GetNode(j);
    if (entry.isEmpty()) continue;
    const int mark = entry.indexOf('\x02');
    if (mark < 0) {
      node->SetName(DecodeNameText(entry));
      continue;
    }
    if (node->IsComment()) continue;
    const QByteArray name = entry.left(mark);
    const QByteArray path = entry.mid(mark + 1);
    if (!name.isEmpty()) node->SetName(DecodeNameText(name));
    if (!path.isEmpty()) node->SetSourcePath(DecodeNameText(path));
  }
}

QByteArray NameEntry(const CGifNode& node) {
  QByteArray entry = node.GetName().toUtf8();
  if (const QString* path = node.GetSourcePath()) {
    entry += '\x02';
    entry += path->toUtf8();
  }
  return entry;
}

}  // namespace document
