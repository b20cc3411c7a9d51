/*
 * Works out per row which blank spring cells to fill, then flattens those choices into one list of
 * cell writes; the first step only reads its arguments, so the document stays unchanged until the
 * writes are applied.
 */
#include "schedule_window/spring_choices.h"

SpringChoice springChoiceFor(const SheetInputs& given, const RowSettings& settings)
{
    SpringChoice choice;
    if (!settings.catalogue)
        return choice;
    const SpringCatalogue& catalogue = *settings.catalogue;
    // Both branches need a blank K, so a row that gives its own stiffness gains nothing.
    if (isBlank(given.A) && isBlank(given.K)) {
        const CatalogueInputs applied
            = applyCatalogue(completedInputs(given, settings.run()), catalogue, true, nullptr);
        if (applied.model) {
            choice.model = applied.model->name();
            choice.stiffness = (*applied.model)[QuantityId::K].text;
            choice.written = { QuantityId::A, QuantityId::K };
        }
    } else if (isBlank(given.K)) {
        // An unknown name, or a model with no K, leaves `written` empty.
        if (const SpringModel* named = catalogue.find(given.A.text);
            named && !isBlank((*named)[QuantityId::K])) {
            choice.stiffness = (*named)[QuantityId::K].text;
            choice.written = { QuantityId::K };
        }
    }
    return choice;
}

ChosenCells chosenCells(const std::vector<SpringChoice>& choices, const ScheduleDocument& document)
{
    ChosenCells written;
    // The index is the document's row, so choices must keep an entry for rows gaining nothing:
    // {nothing, K alone, A and K} writes K in row 1, then A and K in row 2.
    for (std::size_t row = 0; row < choices.size(); ++row) {
        const SpringChoice& choice = choices[row];
        if (choice.written.isEmpty())
            continue;
        if (choice.written.contains(QuantityId::A))
            written.cells << CellWrite { qsizetype(row), QuantityId::A, choice.model };
        written.cells << CellWrite { qsizetype(row), QuantityId::K, choice.stiffness };
        written.chosen.insert(document.rowId(qsizetype(row)), choice.written);
    }
    return written;
}
