/*
 * Hands the schedule reader whole files as bytes and checks what comes back: the cells of its
 * rows, the warnings, or the single error line with its file, line and column. Most tests are
 * tables of such files, so a new case is usually a new row. They go from encodings and quoting to
 * finding the header, matching columns to fields, and units and totals. Two further tests cover
 * the functions around the reader: reading a file up to a size limit, and guarding text cells
 * against being taken for formulas.
 */
#include "model/numbers.h"
#include "schedule/schedule_reader.h"
#include "tables/input_file.h"
#include "tables/spreadsheet_text.h"

#include <QFile>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Stands in the tables for a cell that gives no number. It has to be compared through same(), as
// == with it is false even for another NaN.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

const QByteArray header = "设备编号,设备名称,W1,W2,N,K,D,n\n";
const QByteArray pump = "P-1,冷冻水泵,1680,1643,4,20,0.04,1450\n";

// "设备编号,设备名称,水泵工作重量（W1）,惯性地台重量（W2）,弹簧数量（N）,刚度（K）,阻尼比（D）,
// 设备转速（n）" and "B-2,热水循环泵,１２００,1300,6,15,0.05,2900", as GB18030 bytes.
const QByteArray gb18030Schedule
    = "\xc9\xe8\xb1\xb8\xb1\xe0\xba\xc5,\xc9\xe8\xb1\xb8\xc3\xfb\xb3\xc6,\xcb\xae\xb1\xc3\xb9\xa4"
      "\xd7\xf7\xd6\xd8\xc1\xbf\xa3\xa8W1\xa3\xa9,\xb9\xdf\xd0\xd4\xb5\xd8\xcc\xa8\xd6\xd8\xc1\xbf"
      "\xa3\xa8W2\xa3\xa9,\xb5\xaf\xbb\xc9\xca\xfd\xc1\xbf\xa3\xa8N\xa3\xa9,\xb8\xd5\xb6\xc8\xa3"
      "\xa8K\xa3\xa9,\xd7\xe8\xc4\xe1\xb1\xc8\xa3\xa8"
      "D\xa3\xa9,\xc9\xe8\xb1\xb8\xd7\xaa\xcb\xd9"
      "\xa3\xa8n\xa3\xa9\r\n"
      "B-2,\xc8\xc8\xcb\xae\xd1\xad\xbb\xb7\xb1\xc3,\xa3\xb1\xa3\xb2\xa3\xb0\xa3\xb0,1300,6,15,"
      "0.05,2900\r\n";

// The byte order mark comes first, in the order of the given encoding.
QByteArray utf16(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Equality is exact, with no tolerance: a conversion of units that leaves a rounding error in the
// last digit fails the test. NaN matches NaN.
bool same(double actual, double expected)
{
    return std::isnan(expected) ? std::isnan(actual) : actual == expected;
}

// The text of the field of the inputs that a column's header names in fieldForEachColumn.
QString fieldText(const SheetInputs& inputs, const QString& field)
{
    const SheetIdentification& id = inputs.identification;
    // The lowest speed is given only where hasLowestSpeed finds one; otherwise a marker stands in
    // its place that no expected text equals.
    const QHash<QString, QString> texts { { u"W1"_s, inputs.W1.text }, { u"W2"_s, inputs.W2.text },
        { u"N"_s, inputs.N.text }, { u"K"_s, inputs.K.text }, { u"D"_s, inputs.D.text },
        { u"n"_s, inputs.n.text }, { u"A"_s, inputs.A.text }, { u"Wo"_s, inputs.Wo.text },
        { u"Ws"_s, inputs.Ws.text }, { u"deltaMax"_s, inputs.deltaMax.text },
        { u"H"_s, inputs.H.text },
        { u"nMin"_s, hasLowestSpeed(inputs) ? inputs.nMin.text : u"(none)"_s },
        { u"tag"_s, id.tag }, { u"equipmentName"_s, id.equipmentName },
        { u"projectName"_s, id.projectName }, { u"calculatedBy"_s, id.calculatedBy } };
    // A misspelt field name gives this marker, so the comparison fails instead of passing on an
    // empty text.
    return texts.value(field, u"(no such field)"_s);
}

} // namespace

class ScheduleReaderTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once before the other slots. In the German locale the comma is the decimal
    // sign and the point separates thousands, so a number read or written by the default locale
    // instead of the file's rules would show up as a wrong value.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void readSchedule_data();
    // The slot has the name of the function it tests and hides it within the class, which is why
    // the calls are written ::readSchedule.
    void readSchedule();
    void findsTheHeader_data();
    void findsTheHeader();
    void fieldForEachColumn_data();
    void fieldForEachColumn();
    void inputFilesAreReadWithABound_data();
    void inputFilesAreReadWithABound();
    void textCellsGuardedAgainstFormulas_data();
    void textCellsGuardedAgainstFormulas();
    void unitsAndCells_data();
    void unitsAndCells();
};

void ScheduleReaderTest::readSchedule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // When this is set, the columns after it are not looked at, as the test returns once the error
    // is compared.
    QTest::addColumn<QString>("error"); // the whole error line, or empty when the file reads
    QTest::addColumn<int>("rows");
    // Of the last row:
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("W1");
    QTest::addColumn<double>("n");
    QTest::addColumn<QStringList>("ignored");

    const QStringList none;
    QTest::newRow("UTF-8 with a byte order mark")
        << "\xEF\xBB\xBF" + header + pump << QString() << 1 << u"P-1"_s << u"冷冻水泵"_s << 1680.0
        << 1450.0 << none;
    QTest::newRow("UTF-8 without a byte order mark")
        << header + pump << QString() << 1 << u"P-1"_s << u"冷冻水泵"_s << 1680.0 << 1450.0 << none;
    QTest::newRow("GB18030 with the window's captions and fullwidth digits, CRLF")
        << gb18030Schedule << QString() << 1 << u"B-2"_s << u"热水循环泵"_s << 1200.0 << 2900.0
        << none;
    QTest::newRow("UTF-16 with a byte order mark, tab-separated, as Excel's Unicode text")
        << utf16(QStringConverter::Utf16LE,
               u"设备编号\tW1\tW2\tN\tK\tD\tn\r\nP-9\t900\t800\t4\t10\t0.05\t960\r\n"_s)
        << QString() << 1 << u"P-9"_s << QString() << 900.0 << 960.0 << none;
    // The comma in the name is part of the cell here: the file is separated by tabs, and the name
    // needs no quotes.
    QTest::newRow("tab-separated") << QByteArray(
        "设备编号\t设备名称\tW1\tW2\tN\tK\tD\tn\nP-1\t冷冻, 水泵\t1680\t1643\t4\t20\t0.04\t1450\n")
                                   << QString() << 1 << u"P-1"_s << u"冷冻, 水泵"_s << 1680.0
                                   << 1450.0 << none;
    QTest::newRow("a quoted name holds a comma and a doubled quote")
        << header + "P-1,\"冷冻水泵, \"\"一用一备\"\"\",1680,1643,4,20,0.04,1450\n"
        << QString() << 1 << u"P-1"_s << u"冷冻水泵, \"一用一备\""_s << 1680.0 << 1450.0 << none;
    // The CRLF within the quotes is read as a single LF.
    QTest::newRow("a quoted name holds a line break")
        << header + "P-1,\"冷冻水泵\r\n一用一备\",1680,1643,4,20,0.04,1450\r\n"
        << QString() << 1 << u"P-1"_s << u"冷冻水泵\n一用一备"_s << 1680.0 << 1450.0 << none;
    // The ideographic space U+3000 before the number is trimmed like an ordinary one, and the
    // fullwidth point is taken with the fullwidth digits.
    QTest::newRow("fullwidth digits and spaces around numbers")
        << header + "P-1,泵,\u3000１６８０ ,1643,4,20,０．０４, 1450\n"
        << QString() << 1 << u"P-1"_s << u"泵"_s << 1680.0 << 1450.0 << none;
    // The header cell between the tag and "单价" is blank. It is not listed among the ignored
    // columns, since it has no name to list.
    QTest::newRow("columns in any order, unknown ones listed and ignored")
        << QByteArray(
               "备注,n,D,K,N,W2,W1,设备编号,,单价\n安装在屋面,960,0.05,10,4,800,900,P-2,,12\n")
        << QString() << 1 << u"P-2"_s << QString() << 900.0 << 960.0
        << QStringList { u"备注"_s, u"单价"_s };
    // The reader leaves judging the value to others: the cell becomes NaN and the rest of the row
    // is read.
    QTest::newRow("a value that is not a number is no error")
        << header + "P-1,泵,abc,1643,4,20,0.04,1450\n"
        << QString() << 1 << u"P-1"_s << u"泵"_s << notANumber << 1450.0 << none;
    // The last row has ten cells under a header of eight. Extra cells are accepted because they
    // are blank; one with content is refused, as in "a long row" below.
    QTest::newRow("blank rows and trailing separators are skipped")
        << header + pump + "\n,,,,,,,\n" + "P-2,泵,900,800,4,10,0.05,960,,\n\n"
        << QString() << 2 << u"P-2"_s << u"泵"_s << 900.0 << 960.0 << none;
    QTest::newRow("title and blank rows above the header are passed over")
        << QByteArray("某办公楼空调水泵隔振表\n\n设备编号\tW1\tW2\tN\tK\tD\tn\nP-"
                      "1\t1680\t1643\t4\t20\t0.04\t1450\n")
        << QString() << 1 << u"P-1"_s << QString() << 1680.0 << 1450.0 << none;
    // The apostrophe is dropped only where it guards a character that would begin a formula, here
    // = and @.
    QTest::newRow("a text cell written with an apostrophe before a formula's first character")
        << header + "'=P-1,'@泵,1680,1643,4,20,0.04,1450\n"
        << QString() << 1 << u"=P-1"_s << u"@泵"_s << 1680.0 << 1450.0 << none;
    // P begins no formula, so the first apostrophe belongs to the name. In the second cell one of
    // the two is the guard before the minus, and the other is kept.
    QTest::newRow("an apostrophe of its own before a name is kept")
        << header + "'P-1,''-泵,1680,1643,4,20,0.04,1450\n"
        << QString() << 1 << u"'P-1"_s << u"'-泵"_s << 1680.0 << 1450.0 << none;
    QTest::newRow("the last line needs no line break")
        << header + "P-1,泵,1680,1643,4,20,0.04,1450" << QString() << 1 << u"P-1"_s << u"泵"_s
        << 1680.0 << 1450.0 << none;

    // Adds a row for a file that must be refused. The values for the last row are fillers the test
    // never reaches.
    const auto failure = [](const char* name, const QByteArray& bytes, const QString& error) {
        QTest::newRow(name) << bytes << error << 0 << QString() << QString() << 0.0 << 0.0
                            << QStringList();
    };
    // The error is placed on the header's line and gives both names the column may have.
    failure("a missing required column", "设备编号,W1,W2,N,D,n\nP-1,1680,1643,4,0.04,1450\n",
        u"schedule.csv:1: K: 缺少必需的列（表头写 K 或 刚度（K））"_s);
    // Symbols are matched with their case, so none of these cells names a column and there is no
    // header at all.
    failure("no row names a column", "w1,w2,Speed\n1680,1643,1450\n",
        u"schedule.csv:1: 找不到表头：没有一行写有 W1、W2、N、K、D、n 等列名"_s);
    // W2, N and the others are enough to make this row the header, so the complaint is about the
    // one column missing from it.
    failure("a lower-case symbol is another column", "w1,W2,N,K,D,n\n1680,1643,4,20,0.04,1450\n",
        u"schedule.csv:1: W1: 缺少必需的列（表头写 W1 或 水泵工作重量（W1））"_s);
    // Seven cells under eight headers: the one missing is the last, n.
    failure("a short row", header + pump + "P-2,泵,900,800,4,10,0.05\n",
        u"schedule.csv:3: n: 此行只有 7 个字段，表头有 8 个"_s);
    failure("a short row after a quoted line break is on its own line",
        header + "P-1,\"两行\n名称\",1680,1643,4,20,0.04,1450\nP-2,泵,900\n",
        u"schedule.csv:4: W2: 此行只有 3 个字段，表头有 8 个"_s);
    failure("a long row", header + "P-1,泵,1680,1643,4,20,0.04,1450,9\n",
        u"schedule.csv:2: 第 9 列: 此行有 9 个字段，表头只有 8 个"_s);
    // The fault is placed where the quote opened, not at the end of the file, where the search for
    // its partner stopped.
    failure("an unclosed quote", header + pump + "P-2,\"泵,900,800,4,10,0.05,960\n",
        u"schedule.csv:3: 设备名称: 引号没有结束（此行起的引号到文件末尾都没有配对）"_s);
    failure("characters after a closing quote", header + "P-1,\"泵\"甲,1680,1643,4,20,0.04,1450\n",
        u"schedule.csv:2: 设备名称: 右引号后还有字符（字段中的引号须写成两个引号）"_s);
    // A symbol and its caption name one column. The message gives the second header, and points
    // back to the first by number and name.
    failure("the same column twice", "W1,W2,N,K,D,n,水泵工作重量（W1）\n",
        u"schedule.csv:1: 水泵工作重量（W1）: 重复的列：与第 1 列（W1）是同一列"_s);
    // The bytes are valid in neither encoding. The line is found even though the text could not be
    // decoded as a whole.
    failure("bytes that are neither UTF-8 nor GB18030", header + pump + "P-2,\x80\xff,9\n",
        u"schedule.csv:3: 无法识别的编码：既不是 UTF-8，也不是 GB18030/GBK"_s);
    // C9 E8 is a character in GB18030, but after a UTF-8 mark only UTF-8 will do, so the message
    // names no other encoding.
    failure("invalid UTF-8 after a UTF-8 byte order mark",
        "\xEF\xBB\xBF" + header + pump + "P-2,\xc9\xe8,9\n",
        u"schedule.csv:3: 无法识别的编码：不是 UTF-8"_s);
    // The quoted UTF-8 name above it is good, so the file as a whole is neither encoding. The
    // message says which line is the odd one out.
    failure("a GB18030 line among UTF-8 ones",
        header + "P-1,\"冷冻水泵, 一用一备\",1680,1643,4,20,0.04,1450\n"
            + "P-2,\xc9\xe8\xb1\xb8,900,800,4,10,0.05,960\n",
        u"schedule.csv:3: 编码不一致：此行是 GB18030/GBK，别的行是 UTF-8"_s);
    // "W1\tW2…" and a row with a high surrogate that no low one follows, in UTF-16LE.
    QByteArray loneSurrogate = "\xFF\xFE";
    // The loop over the literal also meets its closing zero, which must not get into the file. The
    // bytes are put together by hand, low byte first, so that the lone surrogate goes in unchanged
    // instead of through an encoder.
    for (const char16_t unit : u"W1\tW2\tN\tK\tD\tn\r\n\xD800\t1\t4\t20\t0.04\t1450\r\n") {
        if (unit != 0)
            loneSurrogate += QByteArray(1, char(unit & 0xFF)) + char(unit >> 8);
    }
    failure("a lone surrogate in UTF-16", loneSurrogate,
        u"schedule.csv:2: 无法识别的编码：文件标明是 UTF-16，此行不是"_s);
    // The same with a row that reads, and one byte more: half a character.
    QByteArray halfCharacter = "\xFF\xFE";
    for (const char16_t unit : u"W1\tW2\tN\tK\tD\tn\r\n1\t1\t4\t20\t0.04\t1450\r\n") {
        if (unit != 0)
            halfCharacter += QByteArray(1, char(unit & 0xFF)) + char(unit >> 8);
    }
    failure("UTF-16 with half a character at its end", halfCharacter + "1",
        u"schedule.csv:3: 无法识别的编码：文件标明是 UTF-16，此行不是"_s);
    failure("an empty file", QByteArray(), u"schedule.csv:1: 文件是空的，没有表头"_s);
    // The row under the header has separators only and counts as blank. With no row to name, the
    // error points to the header's line.
    failure("a header and no rows", header + ",,,,,,,\n", u"schedule.csv:1: 表头之后没有数据行"_s);
}

void ScheduleReaderTest::readSchedule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    const auto result = ::readSchedule(bytes, u"schedule.csv"_s);
    if (const auto* fault = std::get_if<ScheduleError>(&result)) {
        // For a file that should have read, the expected text is empty, so this fails and shows
        // the fault.
        QCOMPARE(fault->text(), error);
        return;
    }
    // The opposite case: a file that should have been refused was read.
    QVERIFY2(error.isEmpty(), qUtf8Printable(u"read without the error "_s + error));

    const Schedule& schedule = std::get<Schedule>(result);
    // QTEST compares with the type the column was declared with, so the count has to be cast to
    // int.
    QTEST(static_cast<int>(schedule.rowCount()), "rows");
    // There is a last row to take, since a file without rows is refused with an error.
    const SheetInputs last = schedule.row(schedule.rowCount() - 1);
    QTEST(last.identification.tag, "tag");
    QTEST(last.identification.equipmentName, "name");
    QFETCH(double, W1);
    QVERIFY2(same(last.W1.value, W1), qUtf8Printable(QString::number(last.W1.value)));
    QFETCH(double, n);
    QVERIFY2(same(last.n.value, n), qUtf8Printable(QString::number(last.n.value)));
    QTEST(schedule.ignoredHeaders.kept(), "ignored");
}

void ScheduleReaderTest::findsTheHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind"); // of file, which says the columns it requires
    QTest::addColumn<int>("headerLine");
    QTest::addColumn<QString>("columns"); // found, in the file's order, by symbol or caption
    QTest::addColumn<QStringList>("tags"); // of the rows read
    QTest::addColumn<QStringList>("messages"); // the warnings, or the one error line

    // Seven columns here, with no equipment name, unlike the header at the top: the counts in the
    // messages below follow from that.
    const QByteArray symbols = "设备编号,W1,W2,N,K,D,n\n";
    const QByteArray p1 = "P-1,1680,1643,4,20,0.04,1450\n";
    const QByteArray p2 = "P-2,900,800,4,10,0.05,960\n";
    const QString inputs = u"设备编号 W1 W2 N K D n"_s;
    const QString schedule = u"schedule"_s;
    const QStringList none;
    // A refused file has its one error line in the same column as the warnings of a file that
    // reads.
    const auto failure = [&](const char* name, const QByteArray& bytes, const QString& kind,
                             const QString& error) {
        QTest::newRow(name) << bytes << kind << 0 << QString() << none << QStringList { error };
    };

    QTest::newRow("a title row that names identification columns is passed over")
        << "工程名称,某大厦,计算人,张工\n" + symbols + p1 << schedule << 2 << inputs
        << QStringList { u"P-1"_s } << none;
    QTest::newRow("title rows, a blank row and a row of remarks above the header")
        << "某办公楼空调水泵隔振表\n\n编制：张工,审核：李工\n" + symbols + p1 << schedule << 4
        << inputs << QStringList { u"P-1"_s } << none;
    failure("rows that name identification columns only are no header",
        "工程名称,某大厦\n设备编号\nP-1\n", schedule,
        u"schedule.csv:1: 找不到表头：没有一行写有 W1、W2、N、K、D、n 等列名"_s);
    QTest::newRow("ASCII brackets name the columns as the captions' fullwidth ones")
        << "设备编号,水泵工作重量(W1),惯性地台重量 (W2),弹簧数量(N),刚度(K),阻尼比(D),"
           "设备转速(n)\n"
            + p1
        << schedule << 1 << inputs << QStringList { u"P-1"_s } << none;
    // The units are the columns' own, so the values stay as they are. They may stand in ASCII or
    // fullwidth brackets, with or without a space.
    QTest::newRow("symbols with their own units")
        << "设备编号,W1 (kg),W2（kg）,N（只）,K (kg/mm),D,n(rpm),n_min (rpm)\n"
           "P-1,1680,1643,4,20,0.04,1450,960\n"_ba
        << schedule << 1 << inputs + u" n_min"_s << QStringList { u"P-1"_s } << none;
    QTest::newRow("an optional column in tons is read")
        << symbols.trimmed() + ",Wo (t)\nP-1,1680,1643,4,20,0.04,1450,0.9\n"
        << schedule << 1 << inputs + u" Wo"_s << QStringList { u"P-1"_s } << none;
    QTest::newRow("the lowest speed in r/min is read, not listed as a column passed over")
        << symbols.trimmed() + ",n_min (r/min)\nP-1,1680,1643,4,25,0.04,1450,500\n"
        << schedule << 1 << inputs + u" n_min"_s << QStringList { u"P-1"_s } << none;
    failure("a required column in a unit not its own is an error naming the units it may have",
        "设备编号,W1 (m),W2,N,K,D,n\n" + p1, schedule,
        u"schedule.csv:1: W1 (m): 单位“m”不是水泵工作重量 W1 的单位（可写 kg、KG、公斤、kgf、t、N、"
        u"kN）"_s);
    // An unknown unit is refused even where the column could be left out. This header also names K
    // a second time, but the unit is what is reported.
    failure("so is an optional one, never a column passed over",
        symbols.trimmed() + ",刚度（K）(Hz)\n" + p1, schedule,
        u"schedule.csv:1: 刚度（K）(Hz): 单位“Hz”不是刚度 K 的单位（可写 kg/mm、N/mm、kN/m、"
        u"kg/cm）"_s);
    QTest::newRow("empty header cells at the end of its row do not count")
        << symbols.trimmed() + ",,\n" + p1 << schedule << 1 << inputs << QStringList { u"P-1"_s }
        << none;
    // The header has nine cells, of which seven count. The row's three cells fill the tag, W1 and
    // W2, so N is the first one missing.
    failure("a short row is counted against the header's cells up to its last name",
        symbols.trimmed() + ",,\nP-1,1680,1643\n", schedule,
        u"schedule.csv:2: N: 此行只有 3 个字段，表头有 7 个"_s);
    QTest::newRow("a header row repeated in the middle is skipped")
        << symbols + p1 + symbols + p2 << schedule << 1 << inputs
        << QStringList { u"P-1"_s, u"P-2"_s }
        << QStringList { u"schedule.csv:3: 重复的表头行，已跳过"_s };
    QTest::newRow("a header row repeated at the end is skipped")
        << symbols + p1 + p2 + symbols << schedule << 1 << inputs
        << QStringList { u"P-1"_s, u"P-2"_s }
        << QStringList { u"schedule.csv:4: 重复的表头行，已跳过"_s };
    // Cells are compared by the column they name, not by their text.
    QTest::newRow("a header repeated in the captions under one in symbols is a repeat")
        << symbols + p1
            + "设备编号,水泵工作重量（W1）,惯性地台重量（W2）,弹簧数量（N）,刚度（K）,阻尼比（D）,"
              "设备转速（n）\n"
            + p2
        << schedule << 1 << inputs << QStringList { u"P-1"_s, u"P-2"_s }
        << QStringList { u"schedule.csv:3: 重复的表头行，已跳过"_s };
    // The repeated header has seven cells under a header of eight. It must be recognized before
    // the length of the row is checked, or it would be refused as a short row.
    QTest::newRow("a repeated header without the unread column is skipped, not a short row")
        << symbols.trimmed() + ",备注\n" + p1.trimmed() + ",屋面\n" + symbols << schedule << 1
        << inputs << QStringList { u"P-1"_s }
        << QStringList { u"schedule.csv:1: 未读取的列：备注"_s,
               u"schedule.csv:3: 重复的表头行，已跳过"_s };
    // The blank cells do not speak against a repeat; the one cell that is filled names its own
    // column.
    QTest::newRow("a row that names its tag column alone repeats the header")
        << symbols + p1 + "设备编号,,,,,,\n"
        << schedule << 1 << inputs << QStringList { u"P-1"_s }
        << QStringList { u"schedule.csv:3: 重复的表头行，已跳过"_s };
    // The numbers beside it make this a row of data, so the tag is read literally, odd as it is.
    QTest::newRow("a row that only partly repeats the header is a pump set")
        << symbols + "设备编号,1680,1643,4,20,0.04,1450\n"
        << schedule << 1 << inputs << QStringList { u"设备编号"_s } << none;

    // Each page of a printout under its own header, with a blank row now and then.
    QByteArray repeated = symbols + p1;
    QStringList repeatedLines;
    QStringList tags { u"P-1"_s };
    for (int page = 2, line = 3; page <= 26; ++page) {
        if (page % 3 == 0) {
            repeated += ",,,,,,\n";
            ++line;
        }
        repeated += symbols + "Q-" + QByteArray::number(page) + ",900,800,4,10,0.05,960\n";
        // Pages 2 to 21 are the first twenty repeats, the only ones listed one by one.
        if (page <= 21)
            repeatedLines << u"schedule.csv:%1: 重复的表头行，已跳过"_s.arg(line);
        tags << u"Q-%1"_s.arg(page);
        line += 2;
    }
    // Pages 2 to 26 make 25 repeats. The count comes in place of the last five, with no line
    // number.
    repeatedLines << u"schedule.csv: 重复的表头行共 25 行，以上只列出前 20 行"_s;
    QTest::newRow("repeated header rows are listed up to twenty, then counted")
        << repeated << schedule << 1 << inputs << tags << repeatedLines;

    QByteArray unknown = symbols.trimmed();
    QByteArray cells = p1.trimmed();
    QStringList unknownListed;
    // Twenty-five columns c1 to c25, each with a blank cell in the row so that it stays as wide as
    // the header.
    for (int column = 1; column <= 25; ++column) {
        unknown += ",c" + QByteArray::number(column);
        cells += ',';
        if (column <= 20)
            unknownListed << u"c%1"_s.arg(column);
    }
    QTest::newRow("unread columns are listed up to twenty, then counted")
        << unknown + '\n' + cells + '\n'
        << schedule << 1 << inputs << QStringList { u"P-1"_s }
        << QStringList { u"schedule.csv:1: 未读取的列：%1…等共 25 列"_s.arg(
               unknownListed.join(u'，')) };
    // The listing keeps the first 40 characters and an ellipsis, so a huge cell cannot make a huge
    // warning.
    QTest::newRow("a header's cell of a megabyte is listed cut short")
        << symbols.trimmed() + ',' + QByteArray(1 << 20, 'x') + '\n' + p1.trimmed() + ",\n"
        << schedule << 1 << inputs << QStringList { u"P-1"_s }
        << QStringList { u"schedule.csv:1: 未读取的列：%1…"_s.arg(QString(40, u'x')) };
    // The limit is 32767 characters, so 32768 is the shortest cell refused.
    failure("a cell longer than a spreadsheet's in a column read is refused",
        symbols + "P-1," + QByteArray(32768, '1') + ",1643,4,20,0.04,1450\n", schedule,
        u"schedule.csv:2: W1: 此格有 32768 个字符，电子表格的一格最多 32767 个"_s);
    QTest::newRow("a long cell in a column not read is no fault")
        << symbols.trimmed() + ",备注\n" + p1.trimmed() + ',' + QByteArray(100000, 'x') + '\n'
        << schedule << 1 << inputs << QStringList { u"P-1"_s }
        << QStringList { u"schedule.csv:1: 未读取的列：备注"_s };

    // The first line is one cell, as its words are parted by spaces and not by separators, and so
    // it names no column. The catalogue has no tag column, which leaves its one row with an empty
    // tag.
    QTest::newRow("a catalogue's header is the first row that names A, Wo or K")
        << "弹簧样本 设备编号 W1\nA,Wo,Ws,K,H\nZT-1,900,1350,20,291\n"_ba << u"catalogue"_s << 2
        << u"A Wo Ws K H"_s << QStringList { QString() } << none;
    failure("a catalogue without K cannot be read", "A,Wo,Ws\nZT-1,900,1350\n", u"catalogue"_s,
        u"schedule.csv:1: K: 缺少必需的列（表头写 K 或 刚度（K））"_s);
    // The same header without K is an error for a plain schedule. What counts is the list of
    // required columns passed to the reader.
    QTest::newRow("a schedule read with a catalogue needs no stiffness")
        << "设备编号,W1,W2,N,D,n,A\nP-1,1680,1643,4,0.04,1450,ZT-1\n"_ba
        << u"schedule with a catalogue"_s << 1 << u"设备编号 W1 W2 N D n A"_s
        << QStringList { u"P-1"_s } << none;
}

void ScheduleReaderTest::findsTheHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QStringList, messages);

    using enum QuantityId;
    // The columns passed to the reader for each kind. Case matters here as in the files: N is the
    // number of springs and n the speed.
    const QHash<QString, QList<QuantityId>> required { { u"schedule"_s, { W1, W2, N, K, D, n } },
        { u"catalogue"_s, { A, Wo, K } }, { u"schedule with a catalogue"_s, { W1, W2, N, D, n } } };
    // Stops at a misspelt kind, which would otherwise look up an empty list and run the reader
    // with no required columns.
    QVERIFY(required.contains(kind));
    const QList<QuantityId> columns = required[kind];
    const auto result = ::readSchedule(bytes, u"schedule.csv"_s, columns);
    if (const auto* fault = std::get_if<ScheduleError>(&result)) {
        // The error is wrapped in a list because the table keeps errors and warnings in one
        // column.
        QCOMPARE(QStringList { fault->text() }, messages);
        return;
    }
    const Schedule& schedule = std::get<Schedule>(result);
    QCOMPARE(schedule.warnings, messages);
    QTEST(schedule.headerLine, "headerLine");
    QStringList found;
    for (const QuantityId id : schedule.columnsRead()) {
        const Quantity& column = quantity(id);
        // Quantities without a symbol are shown by their caption, so a tag appears as 设备编号 beside
        // W1 and W2.
        found << (column.symbol.isEmpty() ? column.caption : column.symbol).toString();
    }
    QTEST(found.join(u' '), "columns");
    QStringList tags;
    for (qsizetype row = 0; row < schedule.rowCount(); ++row)
        tags << schedule.row(row).identification.tag;
    QTEST(tags, "tags");
}

void ScheduleReaderTest::fieldForEachColumn_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("field");

    // The header as written in the file and the name that fieldText knows the field by. The last
    // two have spaces around the name and a line break inside it, which must not prevent the
    // match.
    const QList<std::pair<const char*, const char*>> columns {
        { "W1", "W1" },
        { "W2", "W2" },
        { "N", "N" },
        { "K", "K" },
        { "D", "D" },
        { "n", "n" },
        { "A", "A" },
        { "Wo", "Wo" },
        { "Ws", "Ws" },
        { "δmax", "deltaMax" },
        { "H", "H" },
        { "n_min", "nMin" },
        { "水泵工作重量（W1）", "W1" },
        { "惯性地台重量（W2）", "W2" },
        { "弹簧数量（N）", "N" },
        { "刚度（K）", "K" },
        { "阻尼比（D）", "D" },
        { "设备转速（n）", "n" },
        { "弹簧选型型号（A）", "A" },
        { "额定工作荷载（Wo）", "Wo" },
        { "极限工作荷载（Ws）", "Ws" },
        { "最大工作变形量（δmax）", "deltaMax" },
        { "减振器空载高度（H）", "H" },
        { "设备最低转速（n_min）", "nMin" },
        { "设备编号", "tag" },
        { "设备名称", "equipmentName" },
        { "工程名称", "projectName" },
        { "计算人", "calculatedBy" },
        { " 刚度（K） ", "K" },
        { "刚度\n（K）", "K" },
    };
    for (const auto& [header, field] : columns) {
        // A header with a line break is shown with \n in the test's name, which keeps the name on
        // one line of the log.
        const QByteArray shown = QByteArray(header).replace("\n", "\\n");
        QTest::addRow("header \"%s\" fills %s", shown.constData(), field)
            << QString::fromUtf8(header) << QString::fromUtf8(field);
    }
}

// Each column's text lands in its own field: the other inputs of the calculation are written
// beside it with texts of their own, which must stay where they belong.
void ScheduleReaderTest::fieldForEachColumn()
{
    QFETCH(QString, header);
    QFETCH(QString, field);

    QStringList headers;
    QStringList values;
    const QStringList inputs { u"W1"_s, u"W2"_s, u"N"_s, u"K"_s, u"D"_s, u"n"_s };
    for (const QString& input : inputs) {
        // The field under test is left out here, since its symbol beside its caption would be
        // refused as the same column twice.
        if (input != field) {
            headers << input;
            // Texts such as 1W1 are no numbers, but they differ from column to column, so a cell
            // that lands in the wrong field is noticed. Only texts are compared below.
            values << u"1"_s + input;
        }
    }
    // The quotes are needed for the header with a line break. For 刚度（K） the file has W1, W2, N, D
    // and n, then the quoted header, with 7.25 as the last value.
    headers << u'"' + header + u'"';
    values << u"7.25"_s;
    const QString csv = headers.join(u',') + u'\n' + values.join(u',') + u'\n';

    const auto result = ::readSchedule(csv.toUtf8(), u"schedule.csv"_s);
    const auto* fault = std::get_if<ScheduleError>(&result);
    QVERIFY2(!fault, qUtf8Printable(fault ? fault->text() : QString()));
    const SheetInputs row = std::get<Schedule>(result).row(0);
    QCOMPARE(fieldText(row, field), u"7.25"_s);
    // Shows that filling one field left the others with their own texts.
    for (const QString& input : inputs) {
        if (input != field)
            QCOMPARE(fieldText(row, input), u"1"_s + input);
    }
}

// An input file read with its bound (1 MiB here): a regular one up to the bound whole, a larger
// one refused unread, a device that never ends refused once past it; where only a regular file
// will do (the window), a device, FIFO or folder refused without waiting on it.
void ScheduleReaderTest::inputFilesAreReadWithABound_data()
{
    QTest::addColumn<QString>("path"); // {dir}/… for a file the test makes
    QTest::addColumn<qint64>("size"); // of the file it makes; -1 for none
    QTest::addColumn<bool>("regularOnly");
    QTest::addColumn<int>("fault"); // InputFileFault::Kind, -1 for the bytes read
    QTest::addColumn<QString>("text"); // of the fault

    // 1048576 bytes, the same bound the test passes to the reader.
    const qint64 bound = qint64(1) << 20;
    // The bound itself is still allowed; the first size refused is one byte more.
    QTest::newRow("a file of the bound is read whole")
        << u"{dir}/s.csv"_s << bound << false << -1 << QString();
    QTest::newRow("an empty file is read")
        << u"{dir}/s.csv"_s << qint64(0) << true << -1 << QString();
    QTest::newRow("a byte more is refused unread")
        << u"{dir}/s.csv"_s << bound + 1 << false << int(InputFileFault::TooLarge)
        << u"超过可读取的上限 1 MiB"_s;
    QTest::newRow("where only a regular file will do, the same")
        << u"{dir}/s.csv"_s << bound + 1 << true << int(InputFileFault::TooLarge)
        << u"超过可读取的上限 1 MiB"_s;
    // The text of this fault is left blank in the table, and the test then asks only that there be
    // one.
    QTest::newRow("a file that is not there") << u"{dir}/none.csv"_s << qint64(-1) << true
                                              << int(InputFileFault::CannotOpen) << QString();
    QTest::newRow("a folder where only a regular file will do")
        << u"{dir}"_s << qint64(-1) << true << int(InputFileFault::Folder)
        << u"是文件夹，不是文件"_s;
#ifndef Q_OS_WIN
    // The device has no end, so the refusal has to come from counting the bytes read. These paths
    // and the FIFO do not exist on Windows.
    QTest::newRow("a device that never ends is refused past the bound")
        << u"/dev/zero"_s << qint64(-1) << false << int(InputFileFault::TooLarge)
        << u"超过可读取的上限 1 MiB"_s;
    QTest::newRow("a device where only a regular file will do is refused unopened")
        << u"/dev/zero"_s << qint64(-1) << true << int(InputFileFault::NotRegular)
        << u"不是普通文件（设备、管道或套接字），不读取"_s;
    // Opening a FIFO for reading waits until someone opens it for writing, which nobody does here.
    // The kind has to be found before opening, or the test would hang.
    QTest::newRow("a FIFO without a writer where only a regular file will do")
        << u"{dir}/fifo"_s << qint64(-1) << true << int(InputFileFault::NotRegular)
        << u"不是普通文件（设备、管道或套接字），不读取"_s;
#endif
}

void ScheduleReaderTest::inputFilesAreReadWithABound()
{
    QFETCH(QString, path);
    QFETCH(qint64, size);
    QFETCH(bool, regularOnly);
    QFETCH(int, fault);
    // A new folder for each row of the table, removed with what is in it when the test returns,
    // also on a failed check.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    path.replace(u"{dir}"_s, folder.path());
    if (size >= 0) {
        // The file goes out of scope, and is flushed and closed, before the reader opens it by its
        // path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(size, 'x')) == size);
    }
#ifndef Q_OS_WIN
    // The FIFO is made in the temporary folder, after the placeholder in the path has been
    // replaced.
    if (path.endsWith(u"/fifo"_s))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    const auto read = readInputFile(
        path, regularOnly ? InputKinds::RegularOnly : InputKinds::Any, qint64(1) << 20);
    if (fault < 0) {
        const auto* bytes = std::get_if<QByteArray>(&read);
        // The second argument is evaluated on success as well, so it must not ask for the fault
        // while there are bytes.
        QVERIFY2(bytes,
            qUtf8Printable(bytes ? QString() : inputFileFaultText(std::get<InputFileFault>(read))));
        QCOMPARE(bytes->size(), size);
        return;
    }
    const auto* refused = std::get_if<InputFileFault>(&read);
    QVERIFY(refused);
    QCOMPARE(int(refused->kind), fault);
    QFETCH(QString, text);
    // Only a text from the table is compared. Otherwise the fault is asked for its text without a
    // bound, and that must not be empty.
    if (!text.isEmpty())
        QCOMPARE(inputFileFaultText(*refused, qint64(1) << 20), text);
    else
        QVERIFY(!inputFileFaultText(*refused).isEmpty());
}

void ScheduleReaderTest::textCellsGuardedAgainstFormulas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell"); // as a table writes it
    QTest::newRow("a sum") << u"=1+1"_s << u"'=1+1"_s;
    QTest::newRow("a plus") << u"+86"_s << u"'+86"_s;
    QTest::newRow("a minus before a name") << u"-甲"_s << u"'-甲"_s;
    QTest::newRow("an at sign") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
    QTest::newRow("a tab") << u"\t=1"_s << u"'\t=1"_s;
    QTest::newRow("a carriage return") << u"\r=1"_s << u"'\r=1"_s;
    // The text already looks like a guarded cell. Without a second apostrophe, reading it back
    // would drop the first and give =1.
    QTest::newRow("an apostrophe of its own before a formula") << u"'=1"_s << u"''=1"_s;
    QTest::newRow("an apostrophe of its own before a name is left alone") << u"'甲"_s << u"'甲"_s;
    QTest::newRow("a plain name") << u"ZT-1000"_s << u"ZT-1000"_s;
    // Only the first character decides; the same sign further on is harmless.
    QTest::newRow("a sign inside a name") << u"A=B"_s << u"A=B"_s;
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("an apostrophe alone") << u"'"_s << u"'"_s;
}

// Each text is written guarded where a spreadsheet would take it for a formula, and reads back as
// itself.
void ScheduleReaderTest::textCellsGuardedAgainstFormulas()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    // The two functions are checked as a pair: the exact cell written, and the text got back from
    // it.
    QCOMPARE(spreadsheetTextCell(text), cell);
    QCOMPARE(textOfSpreadsheetCell(cell), text);
}

void ScheduleReaderTest::unitsAndCells_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows"); // read, or 0 where the file is refused
    QTest::addColumn<QString>("field"); // the symbol of a field of the last row
    QTest::addColumn<double>("value"); // as read, in the quantity's own unit
    QTest::addColumn<QStringList>("messages"); // the warnings, or the one error line

    const QByteArray symbols = "设备编号,W1,W2,N,K,D,n\n";
    const QByteArray p1 = "P-1,1680,1643,4,20,0.04,1450\n";
    const QStringList none;
    // A refused file has 0 rows, which the test checks as well as the error line.
    const auto failure = [](const char* name, const QByteArray& bytes, const QString& error) {
        QTest::newRow(name) << bytes << 0 << QString() << 0.0 << QStringList { error };
    };

    // 8085 N divided by 9.8 is 825 kg. The comparison is exact, so a quotient a hair off in its
    // last binary digit would fail.
    QTest::newRow("newtons in the header are kilograms at g = 9.8, as 15 digits give them")
        << "设备编号,W1 (N),W2,N,K,D,n\nP-1,8085,1643,4,20,0.04,1450\n"_ba << 1 << u"W1"_s << 825.0
        << none;
    QTest::newRow("tons") << "设备编号,W1,W2（t）,N,K,D,n\nP-1,1680,1.643,4,20,0.04,1450\n"_ba << 1
                          << u"W2"_s << 1643.0 << none;
    // 196 N/mm divided by 9.8 is 20 kg/mm. The caption is found without its symbol, and the
    // bracket is read as the unit.
    QTest::newRow("a stiffness in N/mm under its name")
        << "设备编号,W1,W2,N,刚度(N/mm),D,n\nP-1,1680,1643,4,196,0.04,1450\n"_ba << 1 << u"K"_s
        << 20.0 << none;
    // 9.8 kN is 9800 N, which is 1000 kg. 额定荷载 is a shorter name for the caption with 额定工作荷载.
    QTest::newRow("a rated load in kN under the maker's short form")
        << symbols.trimmed() + ",额定荷载(kN)\n" + p1.trimmed() + ",9.8\n"
        << 1 << u"Wo"_s << 1000.0 << none;
    QTest::newRow("the speed in another spelling of rpm")
        << "设备编号,W1,W2,N,K,D,n (RPM)\n"_ba + p1 << 1 << u"n"_s << 1450.0 << none;
    QTest::newRow("thousands separated as a spreadsheet writes them")
        << symbols + "P-1,\"1,680\",1643,4,20,0.04,1450\n"
        << 1 << u"W1"_s << 1680.0 << none;
    // Taken by the default locale set at the start, this would be 0.04. The comma separates
    // thousands only, and 04 is no group of three.
    QTest::newRow("a decimal comma is no number") << symbols + "P-1,1680,1643,4,20,\"0,04\",1450\n"
                                                  << 1 << u"D"_s << qQNaN() << none;
    QTest::newRow("a percentage with its sign")
        << symbols.trimmed() + ",T_req\n" + p1.trimmed() + ",95%\n"
        << 1 << u"T_req"_s << 95.0 << none;
    // D is a plain ratio, so 4% is neither 4 nor 0.04 but no number.
    QTest::newRow("a sign on a quantity that is no percentage makes no number") << symbols
            + "P-1,1680,1643,4,20,4%,1450\n" << 1 << u"D"_s << qQNaN() << none;

    // The dash under D stands for no unit. K is 196 N/mm, so 20 kg/mm, and the row of units is not
    // among the rows counted.
    QTest::newRow("a units row gives the columns their units, and is no pump set")
        << symbols + ",N,kg,只,N/mm,-,r/min\nP-1,8085,1643,4,196,0.04,1450\n"
        << 1 << u"K"_s << 20.0 << none;
    QTest::newRow("its blanks leave their columns in their own units")
        << symbols + ",,,,,,rpm\n" + p1 << 1 << u"W1"_s << 1680.0 << none;
    QTest::newRow("it gives the unit a header already gives, in another spelling")
        << "设备编号,W1 (kg),W2,N,K,D,n\n,KG,公斤,,,,\n"_ba + p1 << 1 << u"W1"_s << 1680.0 << none;
    // One unit among numbers does not make a units row. The row is kept, and its W1 is simply no
    // number.
    QTest::newRow("a row under the header with a number is a pump set, units or not") << symbols
            + "P-1,kg,1643,4,20,0.04,1450\n" << 1 << u"W1"_s << qQNaN() << none;
    // The unit is refused with the line of the units row, 2, and the header of its column.
    failure("a unit in a units row that is no unit of its column is the header's error",
        symbols + ",m,kg,,,,\n" + p1,
        u"schedule.csv:2: W1: 单位“m”不是水泵工作重量 W1 的单位（可写 kg、KG、公斤、kgf、t、N、"
        u"kN）"_s);
    // Neither unit is given precedence: N is allowed for a weight, but kilograms in the header and
    // newtons below cannot both hold.
    failure("a units row that says otherwise than the header",
        "设备编号,W1 (kg),W2,N,K,D,n\n,N,,,,,\n"_ba + p1,
        u"schedule.csv:2: W1 (kg): 单位行写“N”，表头写“kg”，两者不一致"_s);

    QTest::newRow("a row of totals is skipped with a warning")
        << symbols + p1 + "合计,3360,3286,8,,,\n"
        << 1 << u"W1"_s << 1680.0 << QStringList { u"schedule.csv:3: “合计”行不是水泵，已跳过"_s };
    // The word may stand in the name column with the tag blank. The space inside it is ignored,
    // and the warning shows it without.
    QTest::newRow("so is one named so, spaced out, in the middle")
        << "设备编号,设备名称,W1,W2,N,K,D,n\nP-1,泵,1680,1643,4,20,0.04,1450\n,小 计,1680,,,,,\n"
           "P-2,泵,900,800,4,10,0.05,960\n"_ba
        << 2 << u"W1"_s << 900.0 << QStringList { u"schedule.csv:3: “小计”行不是水泵，已跳过"_s };
    QByteArray totals = symbols + p1;
    QStringList totalsLines;
    for (int row = 0; row < 25; ++row) {
        totals += "总计,1680,1643,4,20,0.04,1450\n";
        if (row < 20)
            totalsLines << u"schedule.csv:%1: “总计”行不是水泵，已跳过"_s.arg(row + 3);
    }
    totalsLines << u"schedule.csv: 合计、小计、总计行共 25 行，以上只列出前 20 行"_s;
    QTest::newRow("rows of totals are listed up to twenty, then counted")
        << totals << 1 << u"W1"_s << 1680.0 << totalsLines;
    // The whole cell has to be the word for a total; a name that begins with it is an ordinary
    // tag.
    QTest::newRow("a tag that only holds the word is a pump set")
        << symbols + "合计泵-1,1680,1643,4,20,0.04,1450\n"
        << 1 << u"W1"_s << 1680.0 << none;
}

void ScheduleReaderTest::unitsAndCells()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QStringList, messages);

    const auto result = ::readSchedule(bytes, u"schedule.csv"_s);
    if (const auto* fault = std::get_if<ScheduleError>(&result)) {
        QCOMPARE(QStringList { fault->text() }, messages);
        // Checks that the table expected no rows, so a refusal cannot pass for a file that was to
        // be read.
        QTEST(0, "rows");
        return;
    }
    const Schedule& schedule = std::get<Schedule>(result);
    QCOMPARE(schedule.warnings, messages);
    QTEST(static_cast<int>(schedule.rowCount()), "rows");
    const SheetInputs last = schedule.row(schedule.rowCount() - 1);
    const Quantity* column = nullptr;
    // The quantity is looked up by symbol, and must have a number field in SheetInputs. A symbol
    // that is not found leaves the pointer null, and the check after the loop stops the test.
    for (const Quantity& quantity : quantities)
        if (quantity.symbol == field && quantity.field)
            column = &quantity;
    QVERIFY(column);
    // The arrow binds tighter than the member access, so this takes the field pointer from the
    // quantity and applies it to the last row.
    const double read = (last.*column->field).value;
    QVERIFY2(same(read, value), qUtf8Printable(numberToText(read)));
}

QTEST_GUILESS_MAIN(ScheduleReaderTest)
#include "test_schedule_reader.moc"
