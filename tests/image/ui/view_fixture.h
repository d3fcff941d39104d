#pragma once
// An edit window on a small document inside a dialog that records the notifications.
#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"

#include <gtest/gtest.h>

#include <QImage>
#include <iterator>
#include <vector>

namespace imageuitest {

// Colours: 0 black, 1 red, 2 green, 3 blue, 4 white, 5 grey.
inline const platform::PALETTEENTRY kColors[] = {{0, 0, 0, 0},   {255, 0, 0, 0},     {0, 255, 0, 0},
                                                 {0, 0, 255, 0}, {255, 255, 255, 0}, {128, 128, 128, 0}};

class RecordingDialog : public dialogs::CDialogBase {
 public:
  RecordingDialog() : CDialogBase(dialogs::DialogTemplate{1, "test", 400, 300, false, {}}) {}
  bool OnCommand(int id, int code) override {
    commands.push_back({id, code});
    return true;
  }
  int Count(int code) const {
    int n = 0;
    for (auto& c : commands) n += c.first == quillet::IDC_IMAGE && c.second == code;
    return n;
  }
  std::vector<std::pair<int, int>> commands;
};

// A document with a `screen` logical screen in background colour 3 (blue) and one frame of
// colour 1 (red) at `frame`.
struct Fixture {
  RecordingDialog dialog;
  CAGDoc doc;
  platform::CPalette palette;
  CImageEditWnd* wnd = nullptr;

  Fixture(ZPoint screen, PixelBox frame, ZPoint client, int zoomSteps = 0) {
    doc.AddHeader(screen.x, screen.y, 6, 3, kColors);
    doc.AddImage({.width = frame.Width(),
                  .height = frame.Height(),
                  .pixels = std::vector<uint8_t>(size_t(frame.Width() * frame.Height()), 1),
                  .left = frame.left,
                  .top = frame.top,
                  .nameOrPath = QStringLiteral("f")});
    palette.CreatePalette(std::vector<platform::PALETTEENTRY>(std::begin(kColors), std::end(kColors)));
    wnd = new CImageEditWnd(&dialog);  // owned by the dialog
    wnd->SetDocument(&doc);
    const int edge = 2 * wnd->frameWidth();
    dialog.resize(client.x + edge + 20, client.y + edge + 20);
    wnd->setGeometry(0, 0, client.x + edge, client.y + edge);
    dialog.show();
    EXPECT_TRUE(wnd->LoadFrame(0x41, Node(), &palette, true));
    for (int i = 0; i < zoomSteps; ++i) wnd->ZoomIn();
  }
  CGifNode* Node() { return doc.GetFrame(0); }
  uint8_t Pixel(int x, int y) {
    int w, h;
    Node()->GetSize(w, h);
    return Node()->GetPixels()[y * w + x];
  }
  // The window point at the middle of a frame pixel.
  QPoint At(ZPoint framePoint) {
    const PixelBox f = wnd->FrameRect();
    const ZPoint s = wnd->ImageToScreen(ZPoint{framePoint.x + f.left, framePoint.y + f.top});
    const int half = wnd->Zoom() > 1 ? wnd->Zoom() / 2 : 0;
    return QPoint(s.x + half, s.y + half);
  }
  QWidget* Port() { return wnd->viewport(); }
  QImage Grab() { return Port()->grab().toImage(); }
};

inline QRgb Rgb(int i) { return qRgb(kColors[i].peRed, kColors[i].peGreen, kColors[i].peBlue); }

}  // namespace imageuitest
