#pragma once
// Enhanced Metafiles (the packager's message-box styles) drawn with Qt: converted to SVG by
// libemf2svg and rendered by QtSvg.
#include <QByteArray>
#include <QRect>

class QPainter;

namespace parcelon {

// Plays an Enhanced Metafile into `rect`; false when it cannot be converted or rendered.
bool DrawEnhancedMetafile(QPainter& painter, const QRect& rect, const QByteArray& emf);

}  // namespace parcelon
