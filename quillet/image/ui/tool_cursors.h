#pragma once
// The editor's tool cursors, drawn in code: 1102 pick (eyedropper), 264 eraser, 267 pen,
// 262 select & fill, 263 fill (bucket). Any other id gives the arrow.
#include <QCursor>

QCursor ToolCursor(int id);
