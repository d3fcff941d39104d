/*
 * Moves the wizard's choices between the controls and the presets held by the sheet. OnSetActive
 * fills a page from Sheet()->Fields(). The first two pages write back in OnWizardNext, the
 * analysis and options pages in OnKillActive, and the summary only reads the fields. The sheet
 * calls OnKillActive on the page being left before OnSetActive on the new one, so each page sees
 * the answers given before it.
 */
#include "quillet/optimize_run/ui/wizard_pages.h"

#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/optimize_run/wizard_flow.h"
#include "quillet/resources/quillet_ids.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace quillet;

namespace {
constexpr int kColorsCaption = -2;  // "N&umber of colors: " in the colours page's template
// A Yes/No pair of a page: checks one of the two.
void CheckPair(dialogs::CDialogBase& body, int yes, int no, bool on) {
  // Both buttons are set outright, so the pair is right whatever was checked before.
  body.CheckItem(yes, on);
  body.CheckItem(no, !on);
}
}  // namespace

// --- welcome ---------------------------------------------------------------------------

COWSpal::COWSpal(COWSheet* sheet) : COWPage(sheet, IDD_OW_SPAL) {}

void COWSpal::OnSetActive() { CheckPair(Body(), IDC_OW_YES, IDC_OW_NO, Sheet()->Fields().globalPalette == 1); }

// False passes the command on to the body's base class; true ends it here.
bool COWSpal::OnCommand(int id, int code) {
  if (id != IDC_OW_WITH_PRESETS || code != win::BN_CLICKED) return false;
  const bool withPresets = WithPresets();
  Body().EnableItem(IDC_OW_YES, !withPresets);
  Body().EnableItem(IDC_OW_NO, !withPresets);
  setFinalPage(withPresets);  // the sheet asks nextId() again: Finish alone, or Next alone
  return true;
}

bool COWSpal::WithPresets() const { return Body().IsItemChecked(IDC_OW_WITH_PRESETS); }

bool COWSpal::OnWizardNext() {
  // Stored during validation because the sheet asks for the next page right afterwards, and
  // NextPageOf is given these fields.
  Sheet()->Fields().globalPalette = Body().IsItemChecked(IDC_OW_YES) ? 1 : 0;
  return true;
}

bool COWSpal::OnWizardFinish() {
  // With this flag RunOptimizationWizard loads the stored presets again and ignores the sheet's
  // fields.
  Sheet()->SetFinishedWithPresets(true);
  return true;
}

// --- colours ---------------------------------------------------------------------------

COWClrs::COWClrs(COWSheet* sheet) : COWPage(sheet, IDD_OW_CLRS) {
  // The caption's "&u" takes the focus to the number, as the classic label before an edit does.
  if (auto* caption = qobject_cast<QLabel*>(Body().GetDlgItem(kColorsCaption)))
    caption->setBuddy(Body().GetDlgItem(IDC_OW_COLORS));
}

// The clamped count and limit both go back to the sheet, so OnWizardNext checks against the same
// limit the page shows. A clamped limit of 64 gives a spin range of 2 to 64 and the text
// "(2..64)".
void COWClrs::Initialise() {
  const optimize::ColorRange r = optimize::ClampColorRange(Sheet()->Fields().colors, Sheet()->ColorLimit());
  Sheet()->Fields().colors = r.colors;
  Sheet()->SetColorLimit(r.limit);
  Body().SetSpinRange(IDC_OW_COLORS_SPIN, 2, r.limit);
  Body().SetItemInt(IDC_OW_COLORS, r.colors);
  Body().SetItemText(IDC_OW_COLORS_RANGE, QStringLiteral("(%1..%2)").arg(2).arg(r.limit));
  // Set last: until then OnCommand swallows the change reports that the calls above cause.
  m_initialised = true;
}

void COWClrs::OnSetActive() {
  // Not done in the constructor, because the sheet builds its pages before it loads the presets
  // and the colour limit.
  if (!m_initialised) Initialise();
  Body().SetItemInt(IDC_OW_COLORS, Sheet()->Fields().colors);
  CheckPair(Body(), IDC_OW_YES, IDC_OW_NO, Sheet()->Fields().dither == 1);
}

bool COWClrs::OnCommand(int, int) {
  // The edit reports its changes while the page sets it up; nothing acts on them.
  return !m_initialised;
}

bool COWClrs::OnWizardNext() {
  const int limit = Sheet()->ColorLimit();
  const int n = optimize::ParseColorCount(Body().GetItemText(IDC_OW_COLORS), limit);
  // A negative count means the text was not accepted. Returning false keeps the wizard on this
  // page, with the text selected for retyping and the fields unchanged.
  if (n < 0) {
    base::ReportError(Sheet(),
                      {.id = IDS_INTEGER_RANGE, .style = win::MB_OK | win::MB_ICONEXCLAMATION, .args = {2, limit}});
    if (auto* edit = Body().Item<QLineEdit>(IDC_OW_COLORS)) {
      edit->setFocus();
      edit->selectAll();
    }
    return false;
  }
  Sheet()->Fields().colors = n;
  Sheet()->Fields().dither = Body().IsItemChecked(IDC_OW_YES) ? 1 : 0;
  return true;
}

// --- colour analysis -------------------------------------------------------------------

COWClrs2::COWClrs2(COWSheet* sheet) : COWPage(sheet, IDD_OW_CLRS2) {}

void COWClrs2::OnSetActive() { CheckPair(Body(), IDC_OW_YES, IDC_OW_NO, Sheet()->Fields().analyzeColors == 1); }

// Runs on Back as well as on Next, so an answer is kept whichever way the page is left.
void COWClrs2::OnKillActive() { Sheet()->Fields().analyzeColors = Body().IsItemChecked(IDC_OW_YES) ? 1 : 0; }

// --- redundant pixels and comments -----------------------------------------------------

COWOption::COWOption(COWSheet* sheet) : COWPage(sheet, IDD_OW_OPTION) {
  // Two Yes/No pairs on one page: each pair is a group of its own.
  for (auto [first, second] :
       {std::pair{IDC_OW_YES, IDC_OW_NO}, std::pair{IDC_OW_REMOVE_COMMENTS, IDC_OW_KEEP_COMMENTS}}) {
    // A QButtonGroup is exclusive by default. With all four buttons in one group, answering about
    // comments would uncheck the answer about redundant pixels.
    auto* group = new QButtonGroup(this);
    group->addButton(Body().Item<QAbstractButton>(first));
    group->addButton(Body().Item<QAbstractButton>(second));
  }
}

void COWOption::OnSetActive() {
  CheckPair(Body(), IDC_OW_YES, IDC_OW_NO, Sheet()->Fields().removeRedundant == 1);
  CheckPair(Body(), IDC_OW_KEEP_COMMENTS, IDC_OW_REMOVE_COMMENTS, Sheet()->Fields().keepComments == 1);
}

void COWOption::OnKillActive() {
  Sheet()->Fields().removeRedundant = Body().IsItemChecked(IDC_OW_YES) ? 1 : 0;
  Sheet()->Fields().keepComments = Body().IsItemChecked(IDC_OW_KEEP_COMMENTS) ? 1 : 0;
}

// --- summary ---------------------------------------------------------------------------

COWDone::COWDone(COWSheet* sheet) : COWPage(sheet, IDD_OW_DONE) {}

// The list is rebuilt on each visit, since the user may have gone back and changed an answer.
// Updates are off meanwhile so that it repaints once.
void COWDone::OnSetActive() {
  if (auto* list = Body().Item<QListWidget>(IDC_OW_SUMMARY)) {
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(optimize::SummaryLines(Sheet()->Fields()));
    list->setUpdatesEnabled(true);
  }
  const bool nothing = optimize::NothingToOptimize(Sheet()->Fields());
  // The tick is cleared as well as greyed, so it stays off if the user goes back, picks something
  // to optimise and returns.
  if (nothing) Body().CheckItem(IDC_OW_SAVE_DEFAULT, false);
  Body().EnableItem(IDC_OW_SAVE_DEFAULT, !nothing);
}

bool COWDone::OnWizardFinish() {
  // Finish remains available on an empty selection, so it is refused here; false keeps the sheet
  // open.
  if (optimize::NothingToOptimize(Sheet()->Fields())) {
    base::ReportError(Sheet(), {.id = IDS_NOTHING_TO_OPTIMIZE,
                                .secondId = IDS_GO_BACK_OR_SAVE,
                                .style = win::MB_OK | win::MB_ICONEXCLAMATION});
    return false;
  }
  Sheet()->SetSaveAsDefault(Body().IsItemChecked(IDC_OW_SAVE_DEFAULT));
  return true;
}
