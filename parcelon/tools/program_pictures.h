#pragma once
// The pictures that ship in Parcelon's program folder, drawn by our own code: the logo that
// standalone packages carry and the message-box styles of "msgfiles".
#include <QByteArray>
#include <QString>

namespace parcelon {

// A GIF file (89a) of indexed pixels with a palette of up to 256 RGB triples.
// transparentIndex -1: none. Empty on failure.
QByteArray EncodeGif(int width, int height, const QByteArray& pixels, const QByteArray& rgbPalette,
                     int transparentIndex);

QByteArray MakeLogoGif();
QByteArray MakeBlueBoxStyleGif();  // a framed box with a title bar, transparent corners
QByteArray MakeScrollStyleEmf();   // parchment scroll
QByteArray MakeCloudStyleEmf();    // speech cloud

// Writes logo.gif and msgfiles/ into `folder`; false when a file cannot be written.
bool WriteProgramPictures(const QString& folder);

}  // namespace parcelon
