#pragma once
// The Crop dialog (template 190): the current frame in the crop view with its rectangle, the
// zoom buttons, the frame size, the rectangle and the pointer read-outs. OK hands back the
// rectangle in frame coordinates.
#include "libs/dialogs/ui/dialog_base.h"
#include "libs/imaging/cpalette.h"

#include <QRect>
#include <memory>

class CAGDoc;
class CGifNode;
class CCropView;

class CCropDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  CCropDlg(CAGDoc* doc, CGifNode* frame, QWidget* owner);
  ~CCropDlg() override;

  bool OnCommand(int id, int code) override;
  // Frame coordinates, right and bottom excluded; empty until a rectangle is placed.
  QRect Result() const { return m_result; }
  CCropView* View() const { return m_view; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowRectangle();
  void ShowPointer();
  void OnZoom(int id);
  void OnHelp();

  CAGDoc* m_doc;
  CGifNode* m_frame;
  std::unique_ptr<platform::CPalette> m_palette;
  CCropView* m_view = nullptr;
  QRect m_result;
};
