// The table of quantities as files and the window look things up in it: a header names exactly one
// field, with the unit it gives, and no two fields can be named by the same header; a file's cell
// reads as a number in that unit.
#include "model/file_cells.h"
#include "model/file_headers.h"
#include "model/numbers.h"
#include "model/quantities.h"

#include <QSet>
#include <QTest>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A header's reading in a few words: "W1", "W1 in N", "W1 not in m", or "—" where it names nothing.
QString describe(const std::optional<ColumnHeader>& header)
{
    // An absent header is an expected outcome and gets its own mark, so a row that names nothing
    // is compared the same way as the others and is never dereferenced.
    if (!header)
        return u"—"_s;
    // The header carries only an id, and its quantity is fetched from the table, so the symbol or
    // caption printed is the table's own and not a copy of the text under test.
    const Quantity& named = quantity(header->id);
    // Identification fields have no symbol, so the caption stands in for it: "设备编号" reads as
    // "设备编号", while "水泵工作重量（W1）" reads as "W1".
    QString text = (named.symbol.isEmpty() ? named.caption : named.symbol).toString();
    // The spelling printed is the one matched in the table, not the quantity's own unit. "W2 (KG)"
    // therefore reads "W2 in KG", and a row shows which spelling was recognised, not just that one
    // was.
    if (header->unit)
        text += u" in "_s + header->unit->spelling.toString();
    // This tests whether a wrong unit is present, not whether it has any text. Empty brackets
    // leave it present but empty, and the reading then ends in "not in " with a trailing space,
    // which the row for "W1 ()" expects.
    if (header->wrongUnit)
        text += u" not in "_s + *header->wrongUnit;
    return text;
}

// Walks the table and returns a reference to the entry itself, skipping quantities that files do
// not fill. A symbol of a result such as W0 is therefore not found here, even though the window
// shows it.
const Quantity& quantityBySymbol(const QString& symbol)
{
    for (const Quantity& quantity : quantities)
        if (quantity.symbol == symbol && isReadFromFiles(quantity))
            return quantity;
    // A symbol that is not found is a mistake in a test row, so the whole run is aborted instead
    // of one row failing. qFatal does not return, which is why no value follows it.
    qFatal("no quantity %s", qUtf8Printable(symbol));
}

} // namespace

class QuantitiesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slot with the suffix _data first and then its partner once for each row.
    // The two names must stay in step, or the test runs without its data.
    void headersNameTheirField_data();
    void headersNameTheirField();
    void noTwoFieldsShareAHeader();
    void aWrongUnitNamesTheUnitsAccepted_data();
    void aWrongUnitNamesTheUnitsAccepted();
    void fileCells_data();
    void fileCells();
    void boxesNameTheirQuantity_data();
    void boxesNameTheirQuantity();
};

// The rows fall into three groups: headers without a unit, headers with a unit that is accepted,
// and headers whose brackets hold something else. The last group is split between a wrong unit,
// where the field is still named, and a different column, which names nothing.
void QuantitiesTest::headersNameTheirField_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("reading"); // as describe() puts it
    QTest::newRow("a symbol") << u"W1"_s << u"W1"_s;
    QTest::newRow("the window's caption") << u"水泵工作重量（W1）"_s << u"W1"_s;
    // This row and the next keep the comparison of symbols sensitive to case: folding it would
    // make the number of springs and the speed one header.
    QTest::newRow("the capital N is the number of springs") << u"N"_s << u"N"_s;
    QTest::newRow("the small n is the speed") << u"n"_s << u"n"_s;
    QTest::newRow("a symbol in the wrong case names nothing") << u"w1"_s << u"—"_s;
    QTest::newRow("spaces around a caption do no harm") << u"  刚度（K）\t"_s << u"K"_s;
    // The break sits in the middle of the header, between the name and its bracket, so trimming
    // the two ends would not be enough.
    QTest::newRow("a line break a spreadsheet kept in the cell does no harm")
        << u"最大工作变形量\n（δmax）"_s << u"δmax"_s;
    QTest::newRow("the lowest speed, which the window lacks") << u"n_min"_s << u"n_min"_s;
    QTest::newRow("its caption") << u"设备最低转速（n_min）"_s << u"n_min"_s;
    QTest::newRow("an identification field by its name") << u"设备编号"_s << u"设备编号"_s;
    QTest::newRow("a result is no field a file fills") << u"总重量（W0）"_s << u"—"_s;
    QTest::newRow("nor is the window's second deflection") << u"σ"_s << u"—"_s;
    QTest::newRow("an empty header names nothing") << u" "_s << u"—"_s;
    QTest::newRow("型号, as a catalogue heads its models, is the spring model")
        << u"型号"_s << u"A"_s;
    QTest::newRow("a catalogue's series is a remark it reads") << u"系列"_s << u"系列"_s;
    QTest::newRow("the results table's column of where the spring came from is no field")
        << u"弹簧数据来源"_s << u"—"_s;
    QTest::newRow("nor is a model's load share, which selection works out") << u"W/Wo"_s << u"—"_s;
    QTest::newRow("a layout's dimension by its symbol") << u"Lx"_s << u"Lx"_s;
    QTest::newRow("the list of supports by its name") << u"支座坐标"_s << u"支座坐标"_s;
    QTest::newRow("a support's result is no field a file fills")
        << u"最大支座荷载（kg）"_s << u"—"_s;
    QTest::newRow("ASCII brackets are the caption's fullwidth ones")
        << u"水泵工作重量(W1)"_s << u"W1"_s;
    QTest::newRow("a space before the brackets does not count") << u"刚度 (K)"_s << u"K"_s;
    QTest::newRow("nor do spaces inside them") << u"惯性地台重量（ W2 ）"_s << u"W2"_s;
    // Spaces are dropped at the ends and around the brackets only. If they were dropped
    // everywhere, "W 1" would become "W1" and this row would fail.
    QTest::newRow("a space inside a symbol still counts") << u"W 1"_s << u"—"_s;
    // The header is 20002 characters long, of which two count. A limit on length applied before
    // the spaces are taken off would turn it away.
    QTest::newRow("however many spaces surround a symbol")
        << QString(10000, u' ') + u"W1"_s + QString(10000, u' ') << u"W1"_s;

    // Names that may carry a unit, and the units read.
    QTest::newRow("a symbol with its own unit") << u"W1 (kg)"_s << u"W1 in kg"_s;
    QTest::newRow("a symbol with its own unit in fullwidth brackets")
        << u"K（kg/mm）"_s << u"K in kg/mm"_s;
    QTest::newRow("a symbol with its unit and no space") << u"n(rpm)"_s << u"n in rpm"_s;
    QTest::newRow("the number of springs with its unit") << u"N（只）"_s << u"N in 只"_s;
    QTest::newRow("or counted as pieces") << u"N (个)"_s << u"N in 个"_s;
    QTest::newRow("the lowest speed in r/min, which was once a column not read")
        << u"n_min (r/min)"_s << u"n_min in r/min"_s;
    QTest::newRow("a speed in 转/分钟") << u"设备转速（转/分钟）"_s << u"n in 转/分钟"_s;
    QTest::newRow("kilograms in capitals") << u"W2 (KG)"_s << u"W2 in KG"_s;
    QTest::newRow("kilograms in Chinese") << u"W2（公斤）"_s << u"W2 in 公斤"_s;
    QTest::newRow("tons, converted") << u"W1 (t)"_s << u"W1 in t"_s;
    // Inside brackets N is the newton, while a header that is N alone is the number of springs, as
    // a row above has it. The place of the letter decides, so the two readings do not collide.
    QTest::newRow("the caption's name without its symbol, in newtons")
        << u"额定工作荷载(N)"_s << u"Wo in N"_s;
    QTest::newRow("the caption's name alone") << u"额定工作荷载"_s << u"Wo"_s;
    QTest::newRow("the stiffness by its name in N/mm") << u"刚度(N/mm)"_s << u"K in N/mm"_s;
    QTest::newRow("the stiffness in kN/m") << u"K (kN/m)"_s << u"K in kN/m"_s;
    // Only the last pair of brackets is the unit here; the first belongs to the caption. Taking
    // the first pair as the unit would give "W1 not in W1".
    QTest::newRow("the whole caption with a unit after it")
        << u"水泵工作重量（W1）（kN）"_s << u"W1 in kN"_s;
    QTest::newRow("a maker's short form of the rated load") << u"额定荷载"_s << u"Wo"_s;
    QTest::newRow("of the limit load, with a unit") << u"极限荷载（kN）"_s << u"Ws in kN"_s;
    QTest::newRow("of the largest deflection") << u"最大变形(mm)"_s << u"δmax in mm"_s;
    QTest::newRow("of the free height, in capitals") << u"自由高度 (MM)"_s << u"H in MM"_s;
    QTest::newRow("of the height at solid") << u"压并高度"_s << u"H_s"_s;
    QTest::newRow("a percentage in a fullwidth sign")
        << u"设计要求隔振效率（％）"_s << u"T_req in ％"_s;
    QTest::newRow("a pure number marked as having no unit") << u"D (-)"_s << u"D in -"_s;
    QTest::newRow("the list of supports in mm") << u"支座坐标（mm）"_s << u"支座坐标 in mm"_s;
    QTest::newRow("a height of the rigid body by its symbol") << u"z1"_s << u"z1"_s;
    QTest::newRow("a side of the base by its caption") << u"地台厚度（Bt）"_s << u"Bt"_s;
    QTest::newRow("the pump set's height by its name, in mm")
        << u"机组外形高度 (mm)"_s << u"az in mm"_s;
    QTest::newRow("the horizontal stiffness ratio by its symbol") << u"Kh/K"_s << u"Kh/K"_s;
    QTest::newRow("and by its name") << u"水平刚度比"_s << u"Kh/K"_s;
    QTest::newRow("a mode's frequency is no field a file fills")
        << u"刚体振型频率（f1）"_s << u"—"_s;

    // A known quantity with a unit that is none of its own: named, but not to be read.
    QTest::newRow("a weight in metres") << u"W1 (m)"_s << u"W1 not in m"_s;
    QTest::newRow("a stiffness in hertz") << u"K (Hz)"_s << u"K not in Hz"_s;
    // Capitals are accepted where the table spells them, as KG is for a load, and not by ignoring
    // case: KG/MM is refused for the stiffness although kg/mm is read.
    QTest::newRow("a unit in another case than any accepted")
        << u"K (KG/MM)"_s << u"K not in KG/MM"_s;
    QTest::newRow("a unit on a pure number") << u"阻尼比（%）"_s << u"D not in %"_s;
    // The field is still named, with an empty wrong unit, so the expected text keeps its trailing
    // space. An editor that strips it would break the row.
    QTest::newRow("empty brackets") << u"W1 ()"_s << u"W1 not in "_s;
    // A name or a remark takes no unit: what follows it in brackets makes another column.
    QTest::newRow("a remark with words in brackets is another column") << u"备注（一）"_s << u"—"_s;
    QTest::newRow("so is the model with words in brackets") << u"型号（规格）"_s << u"—"_s;
    // This differs from the wrong units above: the text is too long to be a unit at all, so the
    // column is left unnamed and W1 is not reported with a bad unit.
    QTest::newRow("a bracket longer than any unit is a remark, not a unit")
        << u"W1（含电机、联轴器及底座）"_s << u"—"_s;
}

void QuantitiesTest::headersNameTheirField()
{
    QFETCH(QString, header);
    // QTEST compares with the row's "reading" column, so one string covers the field, its unit and
    // a refused unit together.
    QTEST(describe(columnHeaderFor(header)), "reading");
}

// Builds the headers each file field should answer to from the table itself, so a new quantity,
// other header or unit spelling is covered without a new row. Each one must be unseen so far and
// must lead back to the quantity it was built from.
void QuantitiesTest::noTwoFieldsShareAHeader()
{
    // Kept across all quantities, since a clash is between two of them; a set for each quantity
    // would find only repeats within one.
    QSet<QString> seen;
    for (const Quantity& quantity : quantities) {
        if (!isReadFromFiles(quantity))
            continue;
        const QString caption = quantity.caption.toString();
        // The third name is the caption up to its first fullwidth bracket: "水泵工作重量（W1）" gives
        // "水泵工作重量". A caption without a bracket comes back whole.
        QStringList names { quantity.symbol.toString(), caption, caption.section(u'（', 0, 0) };
        for (const QStringView other : quantity.otherHeaders)
            names << other.toString();
        // A caption without brackets is in the list twice by now, and the second copy would be
        // reported below as naming two fields.
        names.removeDuplicates();
        QStringList headers;
        for (const QString& name : std::as_const(names)) {
            // A quantity without a symbol puts an empty string in the list, and an empty header
            // names nothing, so it would fail the check below.
            if (name.isEmpty())
                continue;
            headers << name;
            // A name that may carry a unit, with each of its spellings.
            if (!takesAUnit(quantity))
                continue;
            // Units are put in the fullwidth brackets of the captions, so the name W1 with the
            // spelling KG gives "W1（KG）". Spellings that belong to other units are passed over, as
            // they would be wrong units here.
            for (const UnitSpelling& unit : unitSpellings)
                if (unit.unit == quantity.unit)
                    headers << u"%1（%2）"_s.arg(name, unit.spelling);
        }
        for (const QString& header : std::as_const(headers)) {
            // The look-up must come before the insertion, or each header would find itself.
            QVERIFY2(!seen.contains(header), qUtf8Printable(header + u" names two fields"_s));
            seen.insert(header);
            // A header written other than in the form files are compared in would name nothing.
            const auto named = columnHeaderFor(header);
            QVERIFY2(named && named->id == quantity.id && !named->wrongUnit,
                qUtf8Printable(header + u" does not name its own field"_s));
        }
        // A remark fills a catalogue's model, which only the catalogue's reader knows.
        QVERIFY2(quantity.field || quantity.text || quantity.role == QuantityRole::Remark,
            qUtf8Printable(quantity.caption.toString() + u" fills nothing"_s));
    }
}

void QuantitiesTest::aWrongUnitNamesTheUnitsAccepted_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("message");
    QTest::newRow("a load")
        << u"W1"_s << u"m"_s
        << u"单位“m”不是水泵工作重量 W1 的单位（可写 kg、KG、公斤、kgf、t、N、kN）"_s;
    QTest::newRow("a stiffness") << u"K"_s << u"Hz"_s
                                 << u"单位“Hz”不是刚度 K 的单位（可写 kg/mm、N/mm、kN/m、kg/cm）"_s;
    // The message does not repeat the caption, which is "设备最低转速（n_min）": it uses a shorter name
    // and writes the symbol without its underscore. The expected texts are therefore written out
    // in full and not built from the table.
    QTest::newRow("a speed") << u"n_min"_s << u"Hz"_s
                             << u"单位“Hz”不是最低转速 nmin 的单位（可写 rpm、RPM、r/min、转/分、"
                                u"转/分钟、转/min）"_s;
    QTest::newRow("a pure number")
        << u"D"_s << u"%"_s << u"单位“%”不是阻尼比 D 的单位（可写 -、—）"_s;
}

void QuantitiesTest::aWrongUnitNamesTheUnitsAccepted()
{
    QFETCH(QString, symbol);
    QFETCH(QString, unit);
    // The unit goes in as a bare string without brackets, as a header's wrong unit holds it, and
    // the whole message is compared, including the order of the units it lists.
    QTEST(wrongUnitMessage(quantityBySymbol(symbol), unit), "message");
}

void QuantitiesTest::fileCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("symbol"); // of the column's quantity
    QTest::addColumn<QString>("unit"); // the column's, as a file spells it; empty: its own
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("given"); // convertedFrom, as the sheet prints it; empty: none

    // NaN marks a row whose cell must not be read as a number; fileCells() tests for it with
    // isnan.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The text comes back with its spaces and fullwidth digits untouched, because nothing was
    // converted and the window can read it as it stands.
    QTest::newRow("a number the window reads keeps its text")
        << u" １６８０ "_s << u"W1"_s << QString() << 1680.0 << u" １６８０ "_s << QString();
    QTest::newRow("newtons are kilograms at g = 9.8, to 15 digits: 825, not 824.9999999999999")
        << u"8085"_s << u"W1"_s << u"N"_s << 825.0 << u"825"_s << u"8085 N"_s;
    // 8.085 kN is 8085 N, and 8085 / 9.8 = 825, the same load as in the row above.
    QTest::newRow("kilonewtons of a rated load")
        << u"8.085"_s << u"Wo"_s << u"kN"_s << 825.0 << u"825"_s << u"8.085 kN"_s;
    QTest::newRow("tons") << u"1.68"_s << u"W1"_s << u"t"_s << 1680.0 << u"1680"_s << u"1.68 t"_s;
    QTest::newRow("a negative load converts as it stands")
        << u"-8085"_s << u"W2"_s << u"N"_s << -825.0 << u"-825"_s << u"-8085 N"_s;
    QTest::newRow("a stiffness in N/mm")
        << u"196"_s << u"K"_s << u"N/mm"_s << 20.0 << u"20"_s << u"196 N/mm"_s;
    // 20 / 9.8 = 2.04081632653061224…, which the text gives to 15 significant digits.
    QTest::newRow("in kN/m, which is N/mm") << u"20"_s << u"K"_s << u"kN/m"_s << 2.04081632653061
                                            << u"2.04081632653061"_s << u"20 kN/m"_s;
    QTest::newRow("in kg/cm") << u"200"_s << u"K"_s << u"kg/cm"_s << 20.0 << u"20"_s
                              << u"200 kg/cm"_s;
    QTest::newRow("a spelling of the quantity's own unit converts nothing")
        << u"1450"_s << u"n"_s << u"r/min"_s << 1450.0 << u"1450"_s << QString();
    QTest::newRow("a cell that is no number is not converted")
        << u"abc"_s << u"W1"_s << u"N"_s << none << u"abc"_s << QString();
    // Here the text is rewritten without its comma, unlike a plain number's, so that the check at
    // the end of fileCells() can read it back as 1680.
    QTest::newRow("thousands separated as a spreadsheet writes them")
        << u"1,680"_s << u"W1"_s << QString() << 1680.0 << u"1680"_s << QString();
    QTest::newRow("with a fraction and groups of thousands")
        << u"12,345,678.5"_s << u"W1"_s << QString() << 12345678.5 << u"12345678.5"_s << QString();
    QTest::newRow("in fullwidth digits and commas")
        << u"１，６８０"_s << u"W2"_s << QString() << 1680.0 << u"1680"_s << QString();
    // Both steps apply in turn: the comma goes first, then 8085 / 9.8 = 825. The figure kept as
    // given is the number 8085, so it prints without the comma of the cell.
    QTest::newRow("and then in newtons")
        << u"8,085"_s << u"W1"_s << u"N"_s << 825.0 << u"825"_s << u"8085 N"_s;
    // A comma counts only between a first group of one to three digits and groups of exactly
    // three. Dropping it here would read 1.5 as 15, so the cell is left as it is.
    QTest::newRow("a decimal comma is not read")
        << u"1,5"_s << u"D"_s << QString() << none << u"1,5"_s << QString();
    // Read as thousands this would be 50, and read with a decimal comma 0.05; the leading zero is
    // what keeps it from being taken for a group.
    QTest::newRow("nor a group after a leading zero")
        << u"0,050"_s << u"D"_s << QString() << none << u"0,050"_s << QString();
    QTest::newRow("nor a group of two")
        << u"1,68"_s << u"W1"_s << QString() << none << u"1,68"_s << QString();
    QTest::newRow("nor four digits before a comma")
        << u"1680,000"_s << u"W1"_s << QString() << none << u"1680,000"_s << QString();
    // Only the grouped form refuses a sign: "-8085" without a comma is read in a row above.
    QTest::newRow("nor a sign") << u"-1,680"_s << u"W1"_s << QString() << none << u"-1,680"_s
                                << QString();
    QTest::newRow("nor a point without digits after it")
        << u"1,680."_s << u"W1"_s << QString() << none << u"1,680."_s << QString();
    // The sign is dropped and the number kept on its own scale: 90, not 0.9.
    QTest::newRow("a percentage may end in its sign")
        << u"90%"_s << u"T_req"_s << QString() << 90.0 << u"90"_s << QString();
    QTest::newRow("a fullwidth one, after a space")
        << u"95.5 ％"_s << u"T_req"_s << QString() << 95.5 << u"95.5"_s << QString();
    QTest::newRow("a sign alone is no number")
        << u"%"_s << u"T_req"_s << QString() << none << u"%"_s << QString();
    QTest::newRow("on a quantity that is no percentage the sign makes no number")
        << u"5%"_s << u"D"_s << QString() << none << u"5%"_s << QString();
}

void QuantitiesTest::fileCells()
{
    QFETCH(QString, cell);
    QFETCH(QString, symbol);
    QFETCH(QString, unit);
    QFETCH(double, value);
    const Quantity& column = quantityBySymbol(symbol);
    const UnitSpelling* spelling = unit.isEmpty() ? nullptr : unitSpellingFor(column, unit);
    // Without this check a spelling the table does not know would go on as a null pointer, which
    // stands for the column's own unit, and the row would test something else.
    QVERIFY(unit.isEmpty() || spelling);
    const SheetField field = fileCellField(cell, column, spelling);
    if (std::isnan(value))
        QVERIFY2(std::isnan(field.value), qUtf8Printable(QString::number(field.value)));
    else
        QCOMPARE(field.value, value);
    QTEST(field.text, "text");
    // The original figure is put together as "8085 N" to match the row. A cell that was not
    // converted gives an empty string, so a conversion reported by mistake fails too.
    QTEST(field.convertedFrom
            ? numberToText(field.convertedFrom->value) + u' ' + field.convertedFrom->unit.toString()
            : QString(),
        "given");
    // The value is always the one the text reads as, so that the field may go into the window.
    if (!std::isnan(value))
        QCOMPARE(textToNumber(field.text), field.value);
}

void QuantitiesTest::boxesNameTheirQuantity_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption"); // of the quantity it shows; empty for none
    QTest::newRow("an input box") << u"编辑框9"_s << u"刚度（K）"_s;
    // W0 and, below, σ are found by their boxes although no file header names them: this look-up
    // is not limited to the fields that files fill.
    QTest::newRow("the total weight's box") << u"编辑框3"_s << u"总重量（W0）"_s;
    QTest::newRow("the first deflection label") << u"标签27"_s << u"弹簧压缩深度（δYY）"_s;
    QTest::newRow("the second deflection label") << u"标签33"_s << u"减振器压缩变形量（σ）"_s;
    QTest::newRow("a caption label shows no quantity") << u"标签2"_s << QString();
    QTest::newRow("nor does a button") << u"按钮1"_s << QString();
}

void QuantitiesTest::boxesNameTheirQuantity()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    const Quantity* shown = quantityInBox(box);
    // A null pointer, for a box that shows no quantity, becomes an empty string and matches the
    // rows that leave the caption empty.
    QCOMPARE(shown ? shown->caption.toString() : QString(), caption);
}

// Starts a core application without a window system, so nothing called from these tests may need
// one; the boxes above are looked up by name only.
QTEST_GUILESS_MAIN(QuantitiesTest)
#include "test_quantities.moc"
