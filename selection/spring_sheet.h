#pragma once

// A pump set's sheet with a catalogue in use: the spring the rule chooses, or the blanks of the
// model the set names filled in from the catalogue, and the section 弹簧选型 that says what was
// tried and why. The batch tool and the window's preview both build their sheets through it.

#include "selection/spring_selection.h"
#include "sheet/calculation_sheet.h"

#include <optional>

enum class SpringSource {
    AsGiven, // the set's own spring data, its model not in the catalogue or nothing to fill
    Filled, // the model the set names is in the catalogue, which filled the set's blanks
    Selected, // the set named no model and no stiffness: the rule chose one
};

// The set's inputs as the catalogue leaves them.
struct CatalogueInputs {
    SheetInputs inputs;
    SpringSource source = SpringSource::AsGiven;
    const SpringModel* model = nullptr; // the catalogue's model on the sheet, if it has it
    QuantitySet filled; // the spring data that came from the catalogue
    // The rule's outcome for the set, whenever its model is in the catalogue or was chosen.
    std::optional<SpringSelection> selection;
};

// What a catalogue does to a set. Where A and K are both blank and `mayChoose`, the rule chooses:
// the recommended model's A, K, Wo, Ws, δmax, H and H_s are put in (where none qualifies, the
// closest model's, and the sheet says that none qualifies). Where A names a model of the
// catalogue, its blank K, Wo, Ws, δmax, H and H_s are filled from it, and values the set gives
// win. Otherwise the set stays as it is. Workers, where given, share the rule's work.
CatalogueInputs applyCatalogue(const SheetInputs& inputs, const SpringCatalogue& catalogue,
    bool mayChoose, QThreadPool* workers = nullptr);

// The section 弹簧选型 of the set's sheet; nullopt where the catalogue neither chose nor has the
// set's model.
std::optional<SheetSelection> sheetSelectionOf(
    const CatalogueInputs& applied, const SpringCatalogue& catalogue);

// The sheet of the set as the catalogue leaves it, with its section where there is one; built for
// a results table alone, the section holds only where the spring data came from and what qualified.
CalculationSheet buildCatalogueSheet(const CatalogueInputs& applied,
    const SpringCatalogue& catalogue, SheetContent content = SheetContent::Whole);

// A candidate's verdict in a word or the fault that keeps it from qualifying, as a list of
// candidates says it: 满足, "超出额定工作荷载 10.8 kg", or "无法校核：…"; worded by the set's
// sheet with that model, which is built for this.
QString candidateFault(const SpringCandidate& candidate, const SheetInputs& set,
    const SpringCatalogue& catalogue, const SpringSelection& selection);

// The failing check of a candidate as that sheet words it, where it does not qualify.
std::optional<SheetCheck> failingCheckOf(
    const SpringCandidate& candidate, const SheetInputs& set, const SpringCatalogue& catalogue);

// What a results table says of where a sheet's spring data came from.
QString springSourceText(SpringSource source);
