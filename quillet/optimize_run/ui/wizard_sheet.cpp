/*
 * Builds the wizard sheet and links Qt's page handling to the pages' own hooks. The sheet holds
 * the working presets that the pages share. A control's command goes from COWPageBody to its page,
 * and on to CDialogBase if the page declines it. Qt drives the flow through validatePage and
 * nextId, which ask the wizard_flow rules which buttons and which page apply. Each page change
 * then reaches OnPageChanged, which closes the old page before filling the new one.
 */
#include "quillet/optimize_run/ui/wizard_sheet.h"

#include "libs/common/ui/move_window.h"
#include "libs/dialogs/ui/win_help.h"
#include "quillet/base/helpers.h"
#include "quillet/base/settings.h"
#include "quillet/optimize_run/ui/wizard_pages.h"
#include "quillet/optimize_run/wizard_flow.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace quillet;
using namespace optimize;

namespace {

// A page's controls: a dialog body inside the page, whose commands go to the page and whose
// Esc cancels the sheet.
class COWPageBody : public dialogs::CDialogBase {
 public:
  COWPageBody(COWPage* page, int templateId)
      : CDialogBase(templates::OptimizationWizardPage(templateId), page), m_page(page) {
    // Plain widget flags embed the dialog in the page instead of giving it a window of its own.
    setWindowFlags(Qt::Widget);
  }
  bool OnCommand(int id, int code) override { return m_page->OnCommand(id, code) || CDialogBase::OnCommand(id, code); }

 protected:
  // OK inside the body does nothing: moving on and finishing belong to the sheet's buttons.
  void OnOK() override {}
  void OnCancel() override { m_page->Sheet()->reject(); }

 private:
  COWPage* m_page;
};

// The side picture in the frame at the page's left edge: two nested 3D edges (shadow top
// and left, highlight bottom and right), the picture stretched inside them.
class CSidePicture : public QWidget {
 public:
  CSidePicture(COWSheet* sheet) : m_sheet(sheet) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Fetched from the sheet at each paint, so after a palette change a repaint is enough.
    const QPixmap& bitmap = m_sheet->SideBitmap();
    if (bitmap.isNull()) return;
    QPainter p(this);
    QRect r = rect();
    // Each pass draws one edge and shrinks the rectangle by a pixel on every side: a 100 by 200
    // widget leaves 96 by 196 for the picture. The light lines come second and so own the corners
    // they share with the dark ones.
    for (int edge = 0; edge < 2; ++edge) {
      p.setPen(palette().color(QPalette::Dark));
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(palette().color(QPalette::Light));
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
      r.adjust(1, 1, -1, -1);
    }
    p.drawPixmap(r, bitmap);
  }

 private:
  COWSheet* m_sheet;
};

}  // namespace

// --- pages -----------------------------------------------------------------------------

COWPage::COWPage(COWSheet* sheet, int templateId) : m_sheet(sheet), m_templateId(templateId) {
  auto* body = new COWPageBody(this, templateId);
  // Set before the constructor ends because derived page constructors already use Body().
  m_body = body;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(body);
  setMinimumSize(body->size());  // the sheet is as large as its largest page
  body->AttachControl(IDC_OW_SIDE_FRAME, new CSidePicture(sheet));
}

bool COWPage::OnCommand(int, int) { return false; }

// -1 tells QWizard that this is the last page, so it offers Finish instead of Next. That is how
// ticking the presets box ends the wizard on its first page.
int COWPage::nextId() const {
  return optimize::ButtonsOf(m_templateId, WithPresets()).next ? optimize::NextPageOf(m_templateId, m_sheet->Fields())
                                                               : -1;
}

bool COWPage::validatePage() {
  // Finish validates the page too; it is the page's Finish when the page offers one.
  return optimize::ButtonsOf(m_templateId, WithPresets()).finish ? OnWizardFinish() : OnWizardNext();
}

// --- sheet -----------------------------------------------------------------------------

QPixmap optimize::LoadSysColorBitmap(int id, const QPalette& palette) {
  // Format_RGB32 stores one 32-bit value per pixel, which is what lets the rows be read as QRgb
  // below.
  QImage image = LoadBitmapResource(id).toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return QPixmap();
  const std::pair<QRgb, QPalette::ColorRole> map[] = {{qRgb(0xC0, 0xC0, 0xC0), QPalette::Button},
                                                      {qRgb(0x80, 0x80, 0x80), QPalette::Dark},
                                                      {qRgb(0xFF, 0xFF, 0xFF), QPalette::Light},
                                                      {qRgb(0, 0, 0), QPalette::ButtonText}};
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      for (const auto& [from, role] : map) {
        // The mask leaves the top byte out, so only the colour is compared, and only exact matches
        // are replaced.
        if ((row[x] & 0xFFFFFF) == (from & 0xFFFFFF)) {
          row[x] = palette.color(role).rgb();
          // Stops at the first match, or a new colour could be mapped again: C0C0C0 turned into a
          // button colour of 808080 would next become the Dark colour.
          break;
        }
      }
    }
  }
  return QPixmap::fromImage(image);
}

COWSheet::COWSheet(const CAGDoc& doc, QWidget* owner) : QWizard(owner) {
  setWindowTitle(QuilletString(IDS_WIZARD_TITLE));
  setWizardStyle(QWizard::ClassicStyle);
  setOptions(QWizard::NoBackButtonOnStartPage);
  // setPage hands each page to the wizard. The template ids serve as page ids, so nextId can
  // return what NextPageOf gives.
  for (COWPage* page : std::initializer_list<COWPage*>{new COWSpal(this), new COWClrs(this), new COWClrs2(this),
                                                       new COWOption(this), new COWDone(this)})
    setPage(page->TemplateId(), page);
  setStartId(IDD_OW_SPAL);
  m_sideBitmap = LoadSysColorBitmap(IDB_WIZARD_SIDE, palette());
  // Loaded after the pages exist, so their constructors must not rely on the fields or the colour
  // limit.
  LoadOptimizationPresets(m_fields);
  m_colorLimit = optimize::ColorLimit(doc);
  // QWizard enters its start page only when shown, so this connection also brings the first page
  // its OnSetActive.
  connect(this, &QWizard::currentIdChanged, this, &COWSheet::OnPageChanged);
}

COWPage* COWSheet::Page(int templateId) const { return qobject_cast<COWPage*>(page(templateId)); }
COWPage* COWSheet::ActivePage() const { return qobject_cast<COWPage*>(currentPage()); }

// isVisibleTo answers for the button relative to the sheet, so the result holds even while the
// sheet itself is hidden.
bool COWSheet::IsButtonShown(WizardButton which) const {
  QAbstractButton* b = button(which);
  return b && b->isVisibleTo(const_cast<COWSheet*>(this));
}

// The old page must store its answers before the new one reads them, or the summary would miss the
// last choice. On the first call m_activeId is -1, which finds no page to close.
void COWSheet::OnPageChanged(int id) {
  if (COWPage* old = Page(m_activeId)) old->OnKillActive();
  m_activeId = id;
  if (COWPage* now = Page(id)) now->OnSetActive();
}

void COWSheet::showEvent(QShowEvent* event) {
  QWizard::showEvent(event);
  // Sized and placed on the first show only; later shows keep the user's position.
  if (m_placed) return;
  // The sheet would show the first page without its margins and grow on the first Next:
  // take the full size now.
  resize(size().expandedTo(sizeHint()));
  common::zephMoveWindow(this, base::MainWindow(), 1);
  m_placed = true;
}

void COWSheet::changeEvent(QEvent* event) {
  QWizard::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    // The picture follows the system colours.
    m_sideBitmap = LoadSysColorBitmap(IDB_WIZARD_SIDE, palette());
    if (currentPage()) currentPage()->update();
  }
}

void COWSheet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    platform::WinHelp(this, base::Settings().helpFilePath, platform::HELP_CONTEXT, HID_OPTIMIZATION_WIZARD);
    return;
  }
  QWizard::keyPressEvent(event);
}
