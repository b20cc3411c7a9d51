// Arbitrary bytes read as a spring catalogue: nothing may crash, hang or leak, and a catalogue the
// reader accepts must hold what it says: at least one model and no more than a sheet's rows, each
// on a line below the one before, each named (trimmed, valid UTF-16, and no two alike once their
// format characters are set aside) and found by its name, its Wo and K positive finite numbers and
// its other data blank or such numbers, every number the one textToNumber reads from its text
// (however the file wrote it: "1,200", or in kN), no cell longer than a spreadsheet's, A, Wo and K
// among its columns, and its warnings capped. A
// fault names a line and says what is wrong.
#include "model/numbers.h"
#include "selection/catalogue_reader.h"
#include "tables/capped_list.h"
#include "tables/table_header.h"

#include <QSet>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameNumber(double a, double b)
{
    return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = QStringLiteral("fuzz.csv");
    const auto read = readCatalogue(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), fileName);
    if (const auto* fault = std::get_if<CatalogueError>(&read)) {
        require(fault->line >= 1 && !fault->message.isEmpty());
        require(fault->text().startsWith(fileName + u':'));
        return 0;
    }
    const SpringCatalogue& catalogue = std::get<SpringCatalogue>(read);
    require(!catalogue.models.isEmpty());
    for (const QuantityId required : { QuantityId::A, QuantityId::Wo, QuantityId::K })
        require(catalogue.columns.contains(required));
    require(catalogue.models.size() <= largestCatalogue);
    // The columns not read, then the models that disagree and their count.
    require(catalogue.warnings.size() <= 2 + CappedList<QString>::defaultLimit);
    for (const QString& warning : catalogue.warnings)
        require(warning.startsWith(fileName + u':') && warning.size() < 2000);
    QSet<QString> names;
    int previous = 0;
    for (const SpringModel& model : catalogue.models) {
        require(model.line > previous);
        previous = model.line;
        require(!model.name().isEmpty() && model.name() == model.name().trimmed());
        require(QStringView(model.name()).isValidUtf16());
        require(!names.contains(modelNameKey(model.name())));
        names.insert(modelNameKey(model.name()));
        require(catalogue.find(model.name()) == &model);
        require(model.series.size() <= longestCell && model.remark.size() <= longestCell);
        for (const QuantityId datum : catalogueSpringData) {
            if (datum == QuantityId::A)
                continue;
            const SheetField& field = model[datum];
            require(field.text.size() <= longestCell);
            require(sameNumber(field.value, textToNumber(field.text)));
            const bool required = datum == QuantityId::Wo || datum == QuantityId::K;
            if (isBlank(field))
                require(!required);
            else
                require(std::isfinite(field.value) && field.value > 0.0);
            if (!catalogue.columns.contains(datum))
                require(isBlank(field));
        }
    }
    return 0;
}
