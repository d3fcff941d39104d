/*
 * Replaces the zoom in a window's title; null is ignored.
 */
#include "quillet/app/ui/zoom_title.h"

#include "quillet/base/helpers.h"

#include <QWidget>

void SetZoomTitle(QWidget* window, int zoom) {
  if (window) window->setWindowTitle(ZoomTitle(window->windowTitle(), zoom));
}
