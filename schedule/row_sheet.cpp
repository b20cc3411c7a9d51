/*
 * Works out one schedule row. The row's blank fields are filled from the run's settings first,
 * because the sheet and the catalogue's choice are both made from the completed inputs. The small
 * helpers word what a list or results table says about the row's cells and its spring.
 */
#include "schedule/row_sheet.h"

#include "tables/capped_list.h"

using namespace Qt::StringLiterals;

SheetInputs completedInputs(SheetInputs given, const ScheduleRunSettings& settings)
{
    if (given.identification.date.trimmed().isEmpty())
        given.identification.date = settings.date.toString(Qt::ISODate);
    // Without a target for the run, Treq stays blank here; a value typed in the row is kept.
    if (isBlank(given.Treq) && !settings.target.isEmpty())
        given.Treq = sheetFieldFromText(settings.target);
    return given;
}

RowSheet sheetOfRow(const SheetInputs& given, const ScheduleRunSettings& settings,
    QThreadPool* workers, SheetContent content)
{
    SheetInputs inputs = completedInputs(given, settings);
    if (!settings.catalogue) {
        // Built in a statement of its own, because inputs is moved from in the next one.
        CalculationSheet sheet = buildSheet(inputs, std::nullopt, content);
        return RowSheet { std::move(inputs), std::move(sheet) };
    }
    const CatalogueInputs applied = applyCatalogue(inputs, *settings.catalogue, true, workers);
    return RowSheet { applied.inputs, buildCatalogueSheet(applied, *settings.catalogue, content) };
}

QString springSourceOf(const CalculationSheet& sheet)
{
    return sheet.selection ? sheet.selection->source : springSourceText(SpringSource::AsGiven);
}

QString notANumberText(const QString& cell)
{
    return u"不是数字：“%1”"_s.arg(shortenedForList(cell.trimmed()));
}

bool namesAModelNotInCatalogue(const SheetInputs& given, const ScheduleRunSettings& settings)
{
    // False without a catalogue, so after a true answer settings.catalogue can be dereferenced for
    // modelNotInCatalogueText.
    return settings.catalogue && !isBlank(given.A) && !settings.catalogue->find(given.A.text);
}

QString modelNotInCatalogueText(const SheetInputs& given, const SpringCatalogue& catalogue)
{
    return u"型录 %1 中没有型号“%2”，按表中的弹簧数据计算"_s.arg(
        catalogue.name, given.A.text.trimmed());
}
