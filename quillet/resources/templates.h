#pragma once
// The editor's dialog templates: controls with ids, kinds, texts and rectangles in dialog
// units. Dialogs build themselves from these tables.
#include "libs/dialogs/dialog_template.h"

namespace templates {

constexpr int kMainEditor = 102;
constexpr int kOptions = 141;

const platform::DialogTemplate& MainEditor();
const platform::DialogTemplate& Options();
const platform::DialogTemplate& Properties();  // templates_edit.cpp
const platform::DialogTemplate& Crop();
const platform::DialogTemplate& Preview();  // templates_preview.cpp
// templates_optimise.cpp: the wizard's pages (by quillet::IDD_OW_ number), the progress
// and the result dialogs.
const platform::DialogTemplate& OptimizationWizardPage(int id);
const platform::DialogTemplate& OptimizeProgress();
const platform::DialogTemplate& OptimizeResult();

}  // namespace templates
