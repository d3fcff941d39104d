#pragma once
// Puts the zoom into a window's title ("Crop of a.gif (1/4X)").
class QWidget;
void SetZoomTitle(QWidget* window, int zoom);
