#include "selection/spring_catalogue.h"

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

QString modelNameKey(QStringView name)
{
    QString key;
    key.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // By code point: the tags of plane 14 are format characters too.
        const bool pair
            = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        const char32_t point
            = pair ? QChar::surrogateToUcs4(name[i], name[i + 1]) : name[i].unicode();
        if (QChar::category(point) != QChar::Other_Format) {
            key += name[i];
            if (pair)
                key += name[i + 1];
        }
        if (pair)
            ++i;
    }
    return key.trimmed();
}

const SpringModel* SpringCatalogue::find(QStringView name) const
{
    const auto at = byName_.constFind(modelNameKey(name));
    return at == byName_.cend() ? nullptr : &models[*at];
}

void SpringCatalogue::index()
{
    byName_.clear();
    byName_.reserve(models.size());
    for (qsizetype i = 0; i < models.size(); ++i)
        byName_.insert(modelNameKey(models[i].name()), i);
}

QStringList disagreementsOf(const SpringModel& model)
{
    QStringList said;
    const double Wo = model[QuantityId::Wo].value;
    const double Ws = model[QuantityId::Ws].value;
    const double K = model[QuantityId::K].value;
    const double deltaMax = model[QuantityId::deltaMax].value;
    const double H = model[QuantityId::H].value;
    const double Hs = model[QuantityId::Hs].value;
    const int mm = quantity(QuantityId::deltaMax).decimals;
    if (Wo / K > deltaMax)
        said << u"额定变形 Wo ÷ K = %1 mm 超过 δmax = %2 mm"_s.arg(
            decimalText(Wo / K, mm), model[QuantityId::deltaMax].text);
    if (Ws < Wo)
        said << u"Ws = %1 kg 低于 Wo = %2 kg"_s.arg(
            model[QuantityId::Ws].text, model[QuantityId::Wo].text);
    if (Hs >= H)
        said << u"H_s = %1 mm 不低于 H = %2 mm"_s.arg(
            model[QuantityId::Hs].text, model[QuantityId::H].text);
    return said;
}
