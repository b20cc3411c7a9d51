#include "selection/catalogue_reader.h"

#include "model/file_cells.h"
#include "model/file_headers.h"
#include "model/numbers.h"
#include "tables/csv_records.h"
#include "tables/schedule_text.h"
#include "tables/table_fault.h"
#include "tables/table_header.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The column a header names, if it is a column of a catalogue, with the unit it gives.
std::optional<ColumnHeader> catalogueColumnFor(QStringView header)
{
    std::optional<ColumnHeader> field = columnHeaderFor(header);
    if (!field)
        return std::nullopt;
    if (quantity(field->id).role == QuantityRole::Remark)
        return field;
    for (const QuantityId datum : catalogueSpringData)
        if (datum == field->id)
            return field;
    return std::nullopt;
}

// How a message asks for a required column: by its symbol, another header it may have, its caption.
QString requiredColumnMessage(const Quantity& column)
{
    QStringList names { column.symbol.toString() };
    for (const QStringView other : column.otherHeaders)
        names << other.toString();
    return u"缺少必需的列（表头写 %1 或 %2）"_s.arg(names.join(u"、"_s), column.caption);
}

QString noHeaderMessage()
{
    return u"找不到表头：没有一行写有 A（或 型号）、Wo、K 等列名"_s;
}

// Whether a title row above the header says the catalogue is the program's example.
bool saysItIsTheExample(QStringView text, QChar separator, int headerLine)
{
    CsvCursor cursor(text, separator);
    while (!cursor.atEnd()) {
        const auto record = cursor.next();
        const auto* read = std::get_if<CsvRecord>(&record);
        if (!read || read->line >= headerLine)
            return false;
        for (const QString& field : read->fields)
            if (field.contains(exampleCatalogueLabel))
                return true;
    }
    return false;
}

// Why a model's datum is unusable, or nothing: a required one must be a positive finite number, an
// optional one blank or such a number.
std::optional<QString> datumFault(const Quantity& datum, const SheetField& cell, bool required)
{
    if (isBlank(cell)) {
        if (required)
            return u"%1未填写"_s.arg(datum.sheetName);
        return std::nullopt;
    }
    if (std::isnan(cell.value))
        return u"%1不是数字：“%2”"_s.arg(datum.sheetName, cell.text);
    if (!std::isfinite(cell.value) || cell.value <= 0.0) {
        // As the file gives it: in its own unit where it was converted.
        const QString given = cell.convertedFrom
            ? numberToText(cell.convertedFrom->value) + u' ' + cell.convertedFrom->unit.toString()
            : cell.text;
        return u"%1应为正数，不是 %2"_s.arg(datum.sheetName, given);
    }
    return std::nullopt;
}

} // namespace

QString CatalogueError::text() const
{
    return locatedMessage(fileName, line, column, message);
}

std::variant<SpringCatalogue, CatalogueError> readCatalogue(
    QByteArrayView bytes, const QString& fileName)
{
    auto error = [&fileName](int line, const QString& column, const QString& message) {
        return CatalogueError { fileName, line, column, message };
    };

    auto decoded = decodeScheduleText(bytes);
    if (const auto* undecodable = std::get_if<UndecodableLine>(&decoded))
        return error(undecodable->line, {}, undecodableMessage(undecodable->fault));
    const QString text = std::move(std::get<ScheduleText>(decoded).text);
    const QChar separator = detectSeparator(text);

    CsvCursor cursor(text, separator);
    if (cursor.atEnd())
        return error(1, {}, u"文件是空的，没有表头"_s);
    auto found = findHeader(cursor, [](QStringView field) {
        const auto column = catalogueColumnFor(field);
        return column && requiredCatalogueColumns.contains(column->id);
    });
    if (const auto* fault = std::get_if<CsvSyntaxError>(&found))
        return error(fault->line, fieldName(fault->field), fault->message);
    if (std::holds_alternative<NoHeader>(found))
        return error(1, {}, noHeaderMessage());
    const CsvRecord header = std::get<CsvRecord>(std::move(found));

    SpringCatalogue catalogue;
    catalogue.fileName = fileName;
    catalogue.name = QFileInfo(fileName).fileName();
    catalogue.example = saysItIsTheExample(text, separator, header.line);
    QList<std::optional<QuantityId>> columns; // per field of the header
    QList<const UnitSpelling*> units; // the same, as the header or a units row gives them
    QStringList ignored;
    for (qsizetype i = 0; i < header.fields.size(); ++i) {
        const auto named = catalogueColumnFor(header.fields[i]);
        std::optional<QuantityId> column;
        if (named) {
            if (named->wrongUnit)
                return error(header.line, columnName(header.fields, i),
                    wrongUnitMessage(quantity(named->id), *named->wrongUnit));
            column = named->id;
            const qsizetype earlier = columns.indexOf(column);
            if (earlier >= 0)
                return error(header.line, columnName(header.fields, i),
                    u"重复的列：与%1（%2）是同一列"_s.arg(
                        fieldName(earlier), columnName(header.fields, earlier)));
            catalogue.columns.add(*column);
        } else if (!header.fields[i].trimmed().isEmpty()) {
            ignored << columnName(header.fields, i);
        }
        columns << column;
        units << (named ? named->unit : nullptr);
    }
    for (const QuantityId required : catalogueSpringData) {
        if (requiredCatalogueColumns.contains(required) && !catalogue.columns.contains(required))
            return error(header.line, quantity(required).symbol.toString(),
                requiredColumnMessage(quantity(required)));
    }
    if (!ignored.isEmpty())
        catalogue.warnings << locatedMessage(
            fileName, header.line, {}, u"未读取的列：%1"_s.arg(ignored.join(u"，"_s)));

    auto headerOf
        = [&](QuantityId column) { return columnName(header.fields, columns.indexOf(column)); };
    // A row of units directly under the header gives its columns their units.
    if (!cursor.atEnd()) {
        CsvCursor below = cursor;
        const auto next = below.next();
        if (const auto* row = std::get_if<CsvRecord>(&next)) {
            UnitsRowReading reading;
            for (qsizetype i = 0; i < std::min(row->fields.size(), columns.size()); ++i)
                if (columns[i])
                    reading.add(i, quantity(*columns[i]), row->fields[i], units[i]);
            if (reading.isUnitsRow()) {
                if (const auto& wrong = reading.fault())
                    return error(
                        row->line, columnName(header.fields, wrong->column), wrong->message);
                for (const auto& [index, unit] : reading.units())
                    units[index] = unit;
                cursor = below;
            }
        }
    }

    QHash<QString, int> lineOfName;
    const qsizetype width = header.fields.size();
    while (!cursor.atEnd()) {
        auto next = cursor.next();
        if (const auto* fault = std::get_if<CsvSyntaxError>(&next))
            return error(fault->line, columnName(header.fields, fault->field), fault->message);
        const CsvRecord& row = std::get<CsvRecord>(next);
        if (allBlank(row.fields))
            continue;
        if (const auto fault = widthFault(row, width))
            return error(fault->line, columnName(header.fields, fault->field), fault->message);

        SpringModel model;
        model.line = row.line;
        for (qsizetype i = 0; i < width; ++i) {
            if (!columns[i])
                continue;
            const QString cell = row.fields[i].trimmed();
            if (*columns[i] == QuantityId::series)
                model.series = cell;
            else if (*columns[i] == QuantityId::remark)
                model.remark = cell;
            else {
                const auto at = std::find(
                    catalogueSpringData.begin(), catalogueSpringData.end(), *columns[i]);
                const bool isName = *columns[i] == QuantityId::A;
                model.data[static_cast<std::size_t>(at - catalogueSpringData.begin())] = isName
                    ? SheetField { cell }
                    : fileCellField(cell, quantity(*columns[i]), units[i]);
            }
        }
        if (model.name().isEmpty())
            return error(row.line, headerOf(QuantityId::A), u"型号未填写"_s);
        if (const auto earlier = lineOfName.constFind(model.name()); earlier != lineOfName.cend())
            return error(row.line, headerOf(QuantityId::A),
                u"型号“%1”重复：第 %2 行已有"_s.arg(model.name(), QString::number(*earlier)));
        lineOfName.insert(model.name(), row.line);
        for (const QuantityId datum : catalogueSpringData) {
            if (datum == QuantityId::A || !catalogue.columns.contains(datum))
                continue;
            if (const auto fault = datumFault(
                    quantity(datum), model[datum], requiredCatalogueColumns.contains(datum)))
                return error(row.line, headerOf(datum), *fault);
        }
        if (const QStringList said = disagreementsOf(model); !said.isEmpty())
            catalogue.warnings << locatedMessage(fileName, row.line, headerOf(QuantityId::A),
                u"型号“%1”的数据自相矛盾：%2"_s.arg(model.name(), said.join(u"；"_s)));
        catalogue.models << std::move(model);
    }
    if (catalogue.models.isEmpty())
        return error(header.line, {}, u"表头之后没有型号"_s);
    catalogue.index();
    return catalogue;
}
