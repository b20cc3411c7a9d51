/*
 * Looks up spring models by name and checks their data for contradictions. A model's data array
 * runs parallel to catalogueSpringData, so that list's order decides where each datum lies.
 * index() must run once the models are filled and before find(); both pass names through
 * modelNameKey, so spellings that differ only in invisible format characters meet at one key.
 */
#include "selection/spring_catalogue.h"

#include "calc/isolation.h"
#include "model/numbers.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

const SheetField& SpringModel::operator[](QuantityId datum) const
{
    const auto* at = std::find(catalogueSpringData.begin(), catalogueSpringData.end(), datum);
    // The datum must be in the list: where asserts are compiled out, any other would index past
    // the list's last position.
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

QuantitySet SpringCatalogue::missingColumnsFor(const SheetInputs& set) const
{
    // KhOverK is reported missing only for a set with rigid body data.
    const bool modes = hasRigidBodyData(set);
    QuantitySet missing;
    for (const QuantityId datum : catalogueSpringData)
        if (!columns.contains(datum) && (modes || datum != QuantityId::KhOverK))
            missing.add(datum);
    return missing;
}

namespace {

// The code point at i and how many code units it takes: the tags of plane 14 are format
// characters too.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    // A surrogate without its partner counts as one unit, so the loops below still advance.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(text[i], text[i + 1]), 2 };
    return { text[i].unicode(), 1 };
}

} // namespace

QString modelNameKey(const QString& name)
{
    qsizetype first = 0;
    while (first < name.size()) {
        const auto [point, units] = codePointAt(name, first);
        if (QChar::category(point) == QChar::Other_Format)
            break;
        first += units;
    }
    // Most names have none: the key shares the name's text.
    if (first == name.size())
        return name.trimmed();
    // Copying starts at the first format character: for "ZTA", U+200B, "-1000", first is 3 and the
    // key becomes "ZTA-1000".
    QString key = name.first(first);
    for (qsizetype i = first; i < name.size();) {
        const auto [point, units] = codePointAt(name, i);
        if (QChar::category(point) != QChar::Other_Format)
            key += QStringView(name).sliced(i, units);
        i += units;
    }
    return key.trimmed();
}

const SpringModel* SpringCatalogue::find(QStringView name) const
{
    const auto at = byName_.constFind(modelNameKey(name.toString()));
    // The pointer leads into models and holds only until that list changes.
    return at == byName_.cend() ? nullptr : &models[*at];
}

void SpringCatalogue::index()
{
    byName_.clear();
    byName_.reserve(models.size());
    // Positions are stored, so a changed list needs a new index; of equal keys the last model
    // wins.
    for (qsizetype i = 0; i < models.size(); ++i)
        byName_.insert(modelNameKey(models[i].name()), i);
}

QStringList disagreementsOf(const SpringModel& model)
{
    QStringList said;
    // A NaN makes the comparisons below false, so such a datum raises no message.
    const double Wo = model[QuantityId::Wo].value;
    const double Ws = model[QuantityId::Ws].value;
    const double K = model[QuantityId::K].value;
    const double most = model[QuantityId::deltaMax].value;
    const double H = model[QuantityId::H].value;
    const double Hs = model[QuantityId::Hs].value;
    const int mm = quantity(QuantityId::deltaMax).decimals;
    auto written = [&model](QuantityId id) { return writtenWithUnit(model[id].text, id); };
    // Equality passes: Wo 1000 and K 20 give 50, which a δmax of 50 allows.
    if (const double rated = staticDeflection(Wo, K); rated > most)
        said << u"额定变形 Wo ÷ K = %1 超过 δmax = %2"_s.arg(
            writtenWithUnit(decimalText(rated, mm), QuantityId::deltaMax),
            written(QuantityId::deltaMax));
    if (Ws < Wo)
        said << u"Ws = %1 低于 Wo = %2"_s.arg(written(QuantityId::Ws), written(QuantityId::Wo));
    // Equality is reported here. With H 291 and δmax 50, 241 remains, so an H_s of 241 gives the
    // second message, and one of 291 only the first.
    if (Hs >= H)
        said << u"H_s = %1 不低于 H = %2"_s.arg(written(QuantityId::Hs), written(QuantityId::H));
    // Its own working range reaches solid: at δmax nothing is left for starting and amplitude.
    else if (H - most <= Hs)
        said << u"H − δmax = %1 不高于 H_s = %2，工作范围内即被压并"_s.arg(
            writtenWithUnit(numberToText(H - most), QuantityId::H), written(QuantityId::Hs));
    return said;
}
