#pragma once
// Parcelon's program icon (IDI_PACKAGER): a parcel with a film strip and a play mark, drawn in
// code for every size; the window and the installed hicolor icons use it.
#include <QIcon>
#include <QImage>

namespace parcelon {

enum IconId { IDI_PACKAGER = 102 };

QImage DrawParcelonIcon(int size);
QIcon ParcelonIcon();

}  // namespace parcelon
