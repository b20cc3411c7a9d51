#include "selection/spring_catalogue.h"

#include "calc/isolation.h"
#include "model/numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const SheetField& SpringModel::operator[](QuantityId datum) const
{
    const auto* at = std::find(catalogueSpringData.begin(), catalogueSpringData.end(), datum);
    Q_ASSERT_X(at != catalogueSpringData.end(), "SpringModel", "not a datum of a catalogue");
    return data[static_cast<std::size_t>(at - catalogueSpringData.begin())];
}

QuantitySet SpringCatalogue::missingColumns() const
{
    QuantitySet missing;
    for (const QuantityId datum : catalogueSpringData)
        if (!columns.contains(datum))
            missing.add(datum);
    return missing;
}

const SpringModel* SpringCatalogue::find(QStringView name) const
{
    const auto at = byName_.constFind(name.trimmed().toString());
    return at == byName_.cend() ? nullptr : &models[*at];
}

void SpringCatalogue::index()
{
    byName_.clear();
    byName_.reserve(models.size());
    for (qsizetype i = 0; i < models.size(); ++i)
        byName_.insert(models[i].name(), i);
}

QStringList disagreementsOf(const SpringModel& model)
{
    QStringList said;
    const double Wo = model[QuantityId::Wo].value;
    const double Ws = model[QuantityId::Ws].value;
    const double K = model[QuantityId::K].value;
    const double most = model[QuantityId::deltaMax].value;
    const double H = model[QuantityId::H].value;
    const double Hs = model[QuantityId::Hs].value;
    const int mm = quantity(QuantityId::deltaMax).decimals;
    auto written = [&model](QuantityId id) { return writtenWithUnit(model[id].text, id); };
    if (const double rated = staticDeflection(Wo, K); rated > most)
        said << u"额定变形 Wo ÷ K = %1 超过 δmax = %2"_s.arg(
            writtenWithUnit(decimalText(rated, mm), QuantityId::deltaMax),
            written(QuantityId::deltaMax));
    if (Ws < Wo)
        said << u"Ws = %1 低于 Wo = %2"_s.arg(written(QuantityId::Ws), written(QuantityId::Wo));
    if (Hs >= H)
        said << u"H_s = %1 不低于 H = %2"_s.arg(written(QuantityId::Hs), written(QuantityId::H));
    return said;
}
