#include "selection/catalogue_reader.h"

#include "model/file_cells.h"
#include "model/file_headers.h"
#include "model/numbers.h"
#include "model/table_units.h"
#include "tables/capped_list.h"
#include "tables/csv_records.h"
#include "tables/schedule_text.h"
#include "tables/spreadsheet_text.h"
#include "tables/table_fault.h"
#include "tables/table_header.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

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

// What a header names, in the numbers the shared reading of a header keeps.
std::optional<HeaderName> catalogueColumnNumber(QStringView header)
{
    const std::optional<ColumnHeader> named = catalogueColumnFor(header);
    if (!named)
        return std::nullopt;
    return HeaderName { static_cast<int>(named->id), unitSpellingNumber(named->unit),
        named->wrongUnit.has_value() };
}

// Whether a title row above the header says the catalogue is the program's example. The label
// holds neither a quote nor a line break, so it is looked for in each field as the text holds it.
bool saysItIsTheExample(QStringView text, QChar separator, int headerLine)
{
    CsvCursor cursor(text, separator);
    bool says = false;
    while (!says && !cursor.atEnd() && cursor.line() < headerLine) {
        const auto fault = cursor.readRecord([&says](const CsvField& field) {
            says = says || field.raw.contains(exampleCatalogueLabel);
        });
        if (fault)
            return false;
    }
    return says;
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
        return u"%1不是数字：“%2”"_s.arg(datum.sheetName, shortenedForList(cell.text));
    if (std::isinf(cell.value) && cell.value > 0.0)
        return u"%1超出可计算的范围：%2"_s.arg(datum.sheetName, shortenedForList(cell.text));
    if (cell.value <= 0.0 || !std::isfinite(cell.value)) {
        // As the file gives it: in its own unit where it was converted.
        const QString given = cell.convertedFrom
            ? numberToText(cell.convertedFrom->value) + u' ' + cell.convertedFrom->unit.toString()
            : shortenedForList(cell.text);
        return u"%1应为正数，不是 %2"_s.arg(datum.sheetName, given);
    }
    return std::nullopt;
}

// A catalogue's text as decoded, with the separator its fields use.
struct CatalogueText {
    QString text;
    QChar separator;
};

// The header of a catalogue, read and checked, with the cursor left on the row below it.
std::variant<TableHeader, CatalogueError> readCatalogueHeader(
    CsvCursor& cursor, const CatalogueText& file, const QString& fileName)
{
    auto error = [&fileName](int line, const QString& column, const QString& message) {
        return CatalogueError { fileName, line, column, message };
    };
    if (cursor.atEnd())
        return error(1, {}, u"文件是空的，没有表头"_s);
    auto found = findHeader(cursor, catalogueColumnNumber, [](int column) {
        return requiredCatalogueColumns.contains(static_cast<QuantityId>(column));
    });
    if (const auto* fault = std::get_if<CsvSyntaxError>(&found))
        return error(fault->line, fieldName(fault->field), fault->message);
    if (std::holds_alternative<NoHeader>(found))
        return error(1, {}, noHeaderMessage());
    TableHeader header = std::get<TableHeader>(std::move(found));
    auto columnName
        = [&](qsizetype index) { return header.nameOf(file.text, file.separator, index); };
    if (const auto fault = wrongUnitFault(header, file.text, file.separator, catalogueColumnFor))
        return error(fault->line, columnName(fault->field), fault->message);
    if (const auto fault = header.fault())
        return error(fault->line, columnName(fault->field), fault->message);
    return header;
}

// The model a row's cells give, in the order of header.columns, each in its column's unit.
SpringModel modelOfCells(const std::vector<QString>& cells, const TableHeader& header, int line)
{
    SpringModel model;
    model.line = line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto column = static_cast<QuantityId>(header.columns[i].column);
        if (column == QuantityId::series)
            model.series = textOfSpreadsheetCell(cells[i]).trimmed();
        else if (column == QuantityId::remark)
            model.remark = textOfSpreadsheetCell(cells[i]).trimmed();
        else {
            const auto at
                = std::find(catalogueSpringData.begin(), catalogueSpringData.end(), column);
            model.data[static_cast<std::size_t>(at - catalogueSpringData.begin())]
                = column == QuantityId::A ? SheetField { textOfSpreadsheetCell(cells[i]).trimmed() }
                                          : fileCellField(cells[i], quantity(column),
                                              unitSpellingNumbered(header.columns[i].unit));
        }
    }
    return model;
}

// Why a model read from a row cannot join the catalogue: no name, the name of a model read
// before it (modelNamed: the models read so far, by their names as compared), or a datum unusable.
// The fault's column is the header as written (headerOf).
template <typename HeaderOf>
std::optional<std::pair<QString, QString>> modelFault(const SpringCatalogue& catalogue,
    const QHash<QString, qsizetype>& modelNamed, const SpringModel& model, HeaderOf headerOf)
{
    if (model.name().isEmpty())
        return std::pair { headerOf(QuantityId::A), u"型号未填写"_s };
    const QString shownName = shortenedForList(model.name());
    if (const auto earlier = modelNamed.constFind(modelNameKey(model.name()));
        earlier != modelNamed.cend()) {
        const SpringModel& first = catalogue.models[*earlier];
        const QString line = QString::number(first.line);
        if (first.name() == model.name())
            return std::pair { headerOf(QuantityId::A),
                u"型号“%1”重复：第 %2 行已有"_s.arg(shownName, line) };
        return std::pair { headerOf(QuantityId::A),
            u"型号“%1”与第 %2 行的型号只差看不见的格式字符（如零宽空格），视为重复"_s.arg(
                shownName, line) };
    }
    for (const QuantityId datum : catalogueSpringData) {
        if (datum == QuantityId::A || !catalogue.columns.contains(datum))
            continue;
        if (const auto fault
            = datumFault(quantity(datum), model[datum], requiredCatalogueColumns.contains(datum)))
            return std::pair { headerOf(datum), *fault };
    }
    return std::nullopt;
}

// The catalogue a header begins: its columns, whether it is the example, the columns not read; or
// the required column it lacks.
std::variant<SpringCatalogue, CatalogueError> catalogueOfHeader(
    const TableHeader& header, const CatalogueText& file, const QString& fileName)
{
    SpringCatalogue catalogue;
    catalogue.fileName = fileName;
    catalogue.name = QFileInfo(fileName).fileName();
    catalogue.example = saysItIsTheExample(file.text, file.separator, header.line);
    for (const TableHeader::Named& named : header.columns)
        catalogue.columns.add(static_cast<QuantityId>(named.column));
    for (const QuantityId required : catalogueSpringData) {
        if (requiredCatalogueColumns.contains(required) && !catalogue.columns.contains(required))
            return CatalogueError { fileName, header.line, quantity(required).symbol.toString(),
                requiredColumnMessage(quantity(required)) };
    }
    if (!header.unread.isEmpty())
        catalogue.warnings << locatedMessage(fileName, header.line, {},
            u"未读取的列：%1"_s.arg(listedInOneLine(header.unread, u"列")));
    return catalogue;
}

} // namespace

QString CatalogueError::text() const
{
    return locatedMessage(fileName, line, column, message);
}

std::variant<SpringCatalogue, CatalogueError> readCatalogue(
    QByteArray bytes, const QString& fileName, qsizetype mostModels)
{
    auto error = [&fileName](int line, const QString& column, const QString& message) {
        return CatalogueError { fileName, line, column, message };
    };

    auto decoded = decodeScheduleText(bytes);
    bytes = {}; // the text is kept instead
    if (const auto* undecodable = std::get_if<UndecodableLine>(&decoded))
        return error(undecodable->line, {}, undecodableMessage(undecodable->fault));
    CatalogueText file;
    file.text = std::move(std::get<ScheduleText>(decoded).text);
    file.separator = detectSeparator(file.text);
    const QString& text = file.text;
    const QChar separator = file.separator;

    CsvCursor cursor(text, separator);
    auto headerRead = readCatalogueHeader(cursor, file, fileName);
    if (auto* fault = std::get_if<CatalogueError>(&headerRead))
        return std::move(*fault);
    TableHeader header = std::get<TableHeader>(std::move(headerRead));
    auto columnName = [&](qsizetype index) { return header.nameOf(text, separator, index); };

    auto started = catalogueOfHeader(header, file, fileName);
    if (auto* fault = std::get_if<CatalogueError>(&started))
        return std::move(*fault);
    SpringCatalogue catalogue = std::get<SpringCatalogue>(std::move(started));
    // A row of units directly under the header gives its columns their units.
    if (const UnitsRowRead units = readUnitsRow(cursor, header); units.fault)
        return error(units.fault->line, columnName(units.fault->field), units.fault->message);

    auto headerOf = [&](QuantityId column) { return header.find(static_cast<int>(column))->shown; };
    // The models read so far, by their names as compared.
    QHash<QString, qsizetype> modelNamed;
    CappedList<QString> disagreeing;
    // The cells of the columns read, in the order of header.columns, of the row at hand. Only
    // these are copied, each no longer than a spreadsheet's cell.
    std::vector<QString> cells(header.columns.size());
    while (!cursor.atEnd()) {
        std::fill(cells.begin(), cells.end(), QString());
        const TableRow row
            = readRow(cursor, header, [&](const CsvField& field, const TableHeader::Named& column) {
                  if (field.length() <= longestCell)
                      cells[static_cast<std::size_t>(&column - header.columns.data())]
                          = field.text().trimmed();
              });
        if (row.fault)
            return error(row.fault->line, columnName(row.fault->field), row.fault->message);
        if (row.blank)
            continue;
        if (const auto fault = rowFault(row, header.width))
            return error(fault->line, columnName(fault->field), fault->message);
        if (catalogue.models.size() >= mostModels)
            return error(
                row.line, {}, u"型号多于 %1 种：电子表格的一张表放不下这么多行"_s.arg(mostModels));

        SpringModel model = modelOfCells(cells, header, row.line);
        if (const auto fault = modelFault(catalogue, modelNamed, model, headerOf))
            return error(row.line, fault->first, fault->second);
        modelNamed.insert(modelNameKey(model.name()), catalogue.models.size());
        if (disagreeing.isFull()) {
            if (!disagreementsOf(model).isEmpty())
                disagreeing.add({});
        } else if (const QStringList said = disagreementsOf(model); !said.isEmpty()) {
            disagreeing.add(locatedMessage(fileName, row.line, headerOf(QuantityId::A),
                u"型号“%1”的数据自相矛盾：%2"_s.arg(
                    shortenedForList(model.name()), said.join(u"；"_s))));
        }
        catalogue.models << std::move(model);
    }
    if (catalogue.models.isEmpty())
        return error(header.line, {}, u"表头之后没有型号"_s);
    catalogue.warnings << disagreeing.kept();
    if (disagreeing.omitted() > 0)
        catalogue.warnings << fileName + u": "_s
                + omittedSummary(disagreeing, u"数据自相矛盾的型号", u"个");
    catalogue.index();
    return catalogue;
}
