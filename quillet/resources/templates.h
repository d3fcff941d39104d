#pragma once
// The editor's dialog templates: controls with ids, kinds, texts and rectangles in dialog
// units. Dialogs build themselves from these tables.
#include "libs/dialogs/dialog_template.h"

namespace templates {

constexpr int kMainEditor = 102;
constexpr int kOptions = 141;

const dialogs::DialogTemplate& MainEditor();
const dialogs::DialogTemplate& Options();
const dialogs::DialogTemplate& Properties();  // templates_edit.cpp
const dialogs::DialogTemplate& Crop();
const dialogs::DialogTemplate& Preview();  // templates_preview.cpp
// templates_optimise.cpp: the wizard's pages (by quillet::IDD_OW_ number), the progress
// and the result dialogs.
const dialogs::DialogTemplate& OptimizationWizardPage(int id);
const dialogs::DialogTemplate& OptimizeProgress();
const dialogs::DialogTemplate& OptimizeResult();

}  // namespace templates
