// A schedule opened to be edited and saved back: the rows and columns are the reader's; saved
// unchanged it is the very file; an edit changes that cell's bytes alone; a column the file lacks
// is added to its header with blank cells below; rows inserted and removed; every change undone
// to the very bytes and done again.
#include "schedule/schedule_document.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

// QuantityId travels through the data tables by QTest::addColumn and QFETCH, which go by its
// metatype. The macro specializes a Qt template, so it has to stay outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(QuantityId)

namespace {

// A file that cannot be opened gives empty bytes rather than a failure here, so a caller has to
// check for them. It is opened without QIODevice::Text, which would turn CRLF into LF on some
// platforms and spoil the byte comparisons.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new encoder is made for each call, so the mark FF FE is written once, before the text. A text
// that itself begins with U+FEFF therefore comes out with two marks.
QByteArray utf16LE(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// "设备编号,W1,W2,N,K,D,n,备注\r\nP-1,１６８０,1643,4,20,0.04,1450,一用一备\r\n" in GB18030.
const QByteArray gbSchedule = "\xc9\xe8\xb1\xb8\xb1\xe0\xba\xc5,W1,W2,N,K,D,n,\xb1\xb8\xd7\xa2\r\n"
                              "P-1,\xa3\xb1\xa3\xb6\xa3\xb8\xa3\xb0,1643,4,20,0.04,1450,"
                              "\xd2\xbb\xd3\xc3\xd2\xbb\xb1\xb8\r\n";

// A refusal is printed as a warning and becomes nullopt, so callers test the result with QVERIFY
// before using it. The reason is then found in the test log just above the failure.
std::optional<ScheduleDocument> opened(const QByteArray& bytes)
{
    auto read = ScheduleDocument::read(bytes, u"表.csv"_s);
    if (const auto* fault = std::get_if<ScheduleError>(&read)) {
        qWarning("%s", qUtf8Printable(fault->text()));
        return std::nullopt;
    }
    return std::get<ScheduleDocument>(std::move(read));
}

// When encoding fails, the fault's text is returned in place of the file. The comparison in the
// caller then fails and shows the reason, with no second result to check.
QByteArray saved(const ScheduleDocument& document)
{
    const auto bytes = document.encoded();
    if (const auto* fault = std::get_if<ScheduleError>(&bytes))
        return fault->text().toUtf8();
    return std::get<QByteArray>(bytes);
}

// A known column gives its symbol and a star, an unknown one its header as read. Quantities
// without a symbol, such as the tag, give a bare star: "设备编号,W1,备注" becomes "*", "W1*", "备注". Two
// such columns cannot be told apart in this list.
QStringList headersOf(const ScheduleDocument& document)
{
    QStringList headers;
    for (const ScheduleColumn& column : document.columns())
        headers << (column.quantity ? quantity(*column.quantity).symbol.toString() + u'*'
                                    : column.header);
    return headers;
}

} // namespace

// QTest runs a slot once for each row of the table built by the slot of the same name ending in
// _data. The tests open their own documents and share no state, so they may run alone or in any
// order.
class ScheduleDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void savedUnchangedIsTheVeryFile_data();
    void savedUnchangedIsTheVeryFile();
    void theRowsAreTheReaders();
    void aFaultIsTheReadersOwn();
    void anEditChangesThatCellAlone_data();
    void anEditChangesThatCellAlone();
    void aColumnTheFileLacksIsAddedToItsHeader();
    void aColumnAddedPassesTheCellsOfRowsSkipped();
    void aByteOrderMarkWrittenTwiceIsKept_data();
    void aByteOrderMarkWrittenTwiceIsKept();
    void rowsInsertedAndRemoved();
    void everyChangeUndoneAndRedone();
};

void ScheduleDocumentTest::savedUnchangedIsTheVeryFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("columns"); // a known one by its symbol and *, others as written
    QTest::addColumn<int>("firstRowLine");

    // ORVELAN_DOCS is joined to the path by literal concatenation, so the build has to define it
    // as a string literal, not as a bare path.
    QTest::newRow("the UTF-8 example")
        << fileBytes(ORVELAN_DOCS "/schedule-example.csv") << 7
        << QStringList { u"*"_s, u"*"_s, u"W1*"_s, u"W2*"_s, u"N*"_s, u"K*"_s, u"D*"_s, u"n*"_s,
               u"A*"_s, u"Wo*"_s, u"Ws*"_s, u"δmax*"_s, u"H*"_s, u"n_min*"_s, u"Lx*"_s, u"Ly*"_s,
               u"x1*"_s, u"y1*"_s, u"z1*"_s, u"z2*"_s, u"Bx*"_s, u"By*"_s, u"Bt*"_s, u"ax*"_s,
               u"ay*"_s, u"az*"_s }
        << 2;
    QTest::newRow("the GB18030 example with CRLF and a remark")
        << fileBytes(ORVELAN_DOCS "/schedule-gb18030.csv") << 20
        << QStringList { u"*"_s, u"*"_s, u"W1*"_s, u"W2*"_s, u"N*"_s, u"K*"_s, u"D*"_s, u"n*"_s,
               u"A*"_s, u"Wo*"_s, u"Ws*"_s, u"δmax*"_s, u"H*"_s, u"n_min*"_s, u"备注"_s }
        << 2;
    QTest::newRow("GB18030 bytes, fullwidth digits")
        << gbSchedule << 1
        << QStringList { u"*"_s, u"W1*"_s, u"W2*"_s, u"N*"_s, u"K*"_s, u"D*"_s, u"n*"_s, u"备注"_s }
        << 2;
    QTest::newRow("UTF-8 without a byte order mark, title rows, quoted cells")
        << "工程名称,某大厦\n,,,\nW1,W2,N,K,D,n,\"备\n注\"\n1680,1643,4,20,0.04,1450,\"一,二\"\n"_ba
        << 1 << QStringList { u"W1*"_s, u"W2*"_s, u"N*"_s, u"K*"_s, u"D*"_s, u"n*"_s, u"备 注"_s }
        << 5;
    // The header in the middle is not counted, which leaves two rows. There is no K here, and the
    // document opens all the same: a missing stiffness column is no fault for editing.
    QTest::newRow("UTF-16 with tabs and a repeated header")
        << utf16LE(u"W1\tW2\tN\tD\tn\r\n1680\t1643\t4\t0.04\t1450\r\nW1\tW2\tN\tD\tn\r\n"
                   u"1\t2\t4\t0.04\t980\r\n"_s)
        << 2 << QStringList { u"W1*"_s, u"W2*"_s, u"N*"_s, u"D*"_s, u"n*"_s } << 2;
    // Saving must neither add a line break after the last row nor drop the column it does not
    // know.
    QTest::newRow("an unknown column between, LF, no line break at the end")
        << "W1,价格,W2,N,K,D,n\n1680,12,1643,4,20,0.04,1450"_ba << 1
        << QStringList { u"W1*"_s, u"价格"_s, u"W2*"_s, u"N*"_s, u"K*"_s, u"D*"_s, u"n*"_s } << 2;
}

void ScheduleDocumentTest::savedUnchangedIsTheVeryFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(QStringList, columns);
    QFETCH(int, firstRowLine);
    // Catches an example file that could not be opened, which fileBytes reports only by returning
    // nothing.
    QVERIFY(!bytes.isEmpty());
    const auto document = opened(bytes);
    QVERIFY(document);
    QCOMPARE(document->rowCount(), rows);
    QCOMPARE(headersOf(*document), columns);
    QCOMPARE(document->lineOf(0), firstRowLine);
    QCOMPARE(saved(*document), bytes);
}

void ScheduleDocumentTest::theRowsAreTheReaders()
{
    // Blank rows and repeated headers are no rows; each row reads as the reader reads it.
    const QByteArray bytes = "标题\nW1,W2,N,K,D,n,A\n1680,1643,4,20,0.04,1450,M-1\n,,,,,,\n"
                             "W1,W2,N,K,D,n,A\n\"１２００\",1300,6, 15 ,0.05,2900,\n"_ba;
    const auto document = opened(bytes);
    QVERIFY(document);
    // The same bytes go through readSchedule as the standard to compare with. If it refused them,
    // std::get would throw.
    const Schedule schedule = std::get<Schedule>(readSchedule(bytes, u"表.csv"_s));
    QCOMPARE(document->rowCount(), schedule.rowCount());
    for (qsizetype row = 0; row < schedule.rowCount(); ++row) {
        QCOMPARE(document->lineOf(row), schedule.line(row));
        const SheetInputs mine = document->inputs(row);
        const SheetInputs reader = schedule.row(row);
        // The field of a quantity is a pointer to a member of SheetInputs. Entries where it is
        // null have nothing to compare this way and are passed over.
        for (const Quantity& field : quantities) {
            if (field.field) {
                QCOMPARE((mine.*field.field).text, (reader.*field.field).text);
                // Here only whether both values are numbers is compared, since NaN does not equal
                // itself. The checks after the loop compare two values outright.
                QCOMPARE(qIsNaN((mine.*field.field).value), qIsNaN((reader.*field.field).value));
            }
        }
    }
    QCOMPARE(document->inputs(1).W1.value, 1200.0);
    QCOMPARE(document->inputs(1).K.value, 15.0);
    QCOMPARE(document->lineOf(1), 6);
}

void ScheduleDocumentTest::aFaultIsTheReadersOwn()
{
    const auto read = ScheduleDocument::read("W1,W2,N,K,D,n\n1,2,3\n"_ba, u"表.csv"_s);
    QVERIFY(std::holds_alternative<ScheduleError>(read));
    QCOMPARE(
        std::get<ScheduleError>(read).text(), u"表.csv:2: K: 此行只有 3 个字段，表头有 6 个"_s);
}

void ScheduleDocumentTest::anEditChangesThatCellAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QuantityId>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<double>("value"); // what the row's cell reads as, by the file's rules

    QTest::newRow("a number") << "W1,W2,N,K,D,n\r\n1680,1643,4,20,0.04,1450\r\n"_ba << QuantityId::K
                              << u"25"_s << "W1,W2,N,K,D,n\r\n1680,1643,4,25,0.04,1450\r\n"_ba
                              << 25.0;
    // The digits are saved as typed, not turned into ASCII, yet they read as 1700.
    QTest::newRow("fullwidth digits as a Chinese input method types them")
        << "W1,W2,N,K,D,n\n1680,1643,4,20,0.04,1450\n"_ba << QuantityId::W1 << u"１７００"_s
        << "W1,W2,N,K,D,n\n１７００,1643,4,20,0.04,1450\n"_ba << 1700.0;
    // The fullwidth digits in the W1 cell next to the edited one keep their bytes; the tag alone
    // is encoded anew.
    QTest::newRow("GB18030 stays GB18030")
        << gbSchedule << QuantityId::tag << u"热水泵"_s
        << "\xc9\xe8\xb1\xb8\xb1\xe0\xba\xc5,W1,W2,N,K,D,n,\xb1\xb8\xd7\xa2\r\n"
           "\xc8\xc8\xcb\xae\xb1\xc3,\xa3\xb1\xa3\xb6\xa3\xb8\xa3\xb0,1643,4,20,0.04,1450,"
           "\xd2\xbb\xd3\xc3\xd2\xbb\xb1\xb8\r\n"_ba
        << qQNaN();
    QTest::newRow("UTF-16 stays UTF-16")
        << utf16LE(u"W1\tW2\tN\tK\tD\tn\r\n1680\t1643\t4\t20\t0.04\t1450\r\n"_s) << QuantityId::n
        << u"2900"_s << utf16LE(u"W1\tW2\tN\tK\tD\tn\r\n1680\t1643\t4\t20\t0.04\t2900\r\n"_s)
        << 2900.0;
    // The comma is this file's separator, so the cell needs quotes to stay one cell. The quotes
    // belong to the file, and the value still reads as 1643.
    QTest::newRow("thousands as a spreadsheet shows them, quoted for the comma")
        << "W1,W2,N,K,D,n\n1680,1643,4,20,0.04,1450\n"_ba << QuantityId::W2 << u"1,643"_s
        << "W1,W2,N,K,D,n\n1680,\"1,643\",4,20,0.04,1450\n"_ba << 1643.0;
    QTest::newRow("text that is not a number is written as it is")
        << "W1,W2,N,K,D,n\n1680,1643,4,20,0.04,1450\n"_ba << QuantityId::W2 << u"约 1.6 t"_s
        << "W1,W2,N,K,D,n\n1680,约 1.6 t,4,20,0.04,1450\n"_ba << qQNaN();
    // The text goes in as the column's own unit has it: 1.7 t is saved as 1.7 and read as 1700 kg.
    QTest::newRow("a column in tons, read as kilograms")
        << "W1 (t),W2,N,K,D,n\n1.68,1643,4,20,0.04,1450\n"_ba << QuantityId::W1 << u"1.7"_s
        << "W1 (t),W2,N,K,D,n\n1.7,1643,4,20,0.04,1450\n"_ba << 1700.0;
    // The unit comes from the row under the header: 9.8 kN is 9800 N, and divided by 9.8 that is
    // 1000 kg. The units row is not counted, so row 0 is the pump set.
    QTest::newRow("a row of units under the header")
        << "W1,W2,N,K,D,n\nkN,kg,只,kg/mm,,rpm\n16.464,1643,4,20,0.04,1450\n"_ba << QuantityId::W1
        << u"9.8"_s << "W1,W2,N,K,D,n\nkN,kg,只,kg/mm,,rpm\n9.8,1643,4,20,0.04,1450\n"_ba << 1000.0;
    QTest::newRow("a requirement with its percent sign")
        << "W1,W2,N,K,D,n,T_req\n1680,1643,4,20,0.04,1450,\n"_ba << QuantityId::Treq << u"95%"_s
        << "W1,W2,N,K,D,n,T_req\n1680,1643,4,20,0.04,1450,95%\n"_ba << 95.0;
}

void ScheduleDocumentTest::anEditChangesThatCellAlone()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QuantityId, column);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QFETCH(double, value);
    auto document = opened(bytes);
    QVERIFY(document);
    const ScheduleChange change = document->write({ { 0, column, text } });
    QVERIFY(!change.isEmpty());
    // The column is in the file already, so the change must not report that columns were added.
    QVERIFY(!change.columns);
    QCOMPARE(saved(*document), expected);
    QVERIFY(document->isEdited(0, *document->columnOf(column)));
    const Quantity& field = quantity(column);
    // Text quantities such as the tag have no number to read back; for them the comparison of
    // bytes above is the check.
    if (field.field && field.type == QuantityType::Number) {
        const double read = (document->inputs(0).*field.field).value;
        // NaN is unequal to itself, so an expected NaN is tested with qIsNaN and other values with
        // ==.
        QVERIFY2(qIsNaN(value) ? qIsNaN(read) : read == value, qPrintable(QString::number(read)));
    }
    // Writing what a cell holds already changes nothing.
    QVERIFY(document->write({ { 0, column, text } }).isEmpty());
}

void ScheduleDocumentTest::aColumnTheFileLacksIsAddedToItsHeader()
{
    // The header ends in two blank cells. P-1 has them too, P-2 stops after n, and P-3 has three
    // blanks, so the new columns meet rows of three different lengths.
    const QByteArray bytes
        = "工程名称,某大厦\r\n设备编号,W1,W2,N,D,n,,\r\nP-1,1680,1643,4,0.04,1450,,\r\n"
          "P-2,1680,1643,4,0.04,1450\r\n,,\r\n设备编号,W1,W2,N,D,n\r\n"
          "P-3,1,2,4,0.04,980,,,\r\n"_ba;
    auto document = opened(bytes);
    QVERIFY(document);
    QCOMPARE(document->rowCount(), 3);
    // Three edits in one change need two new columns. They take the header's blank cells 7 and 8
    // instead of lengthening it.
    const ScheduleChange change = document->write({ { 1, QuantityId::K, u"20"_s },
        { 1, QuantityId::A, u"OV50-820"_s }, { 2, QuantityId::K, u"15"_s } });
    QVERIFY(change.columns);
    // The title row, the blank row and the repeated header stay as they were; each row gains a
    // blank cell where it lacks one, and the cells it has beyond the header are filled.
    QCOMPARE(QString::fromUtf8(saved(*document)),
        u"工程名称,某大厦\r\n设备编号,W1,W2,N,D,n,刚度（K）,弹簧选型型号（A）\r\n"
        u"P-1,1680,1643,4,0.04,1450,,\r\n"
        u"P-2,1680,1643,4,0.04,1450,20,OV50-820\r\n,,\r\n设备编号,W1,W2,N,D,n\r\n"
        u"P-3,1,2,4,0.04,980,15,,\r\n"_s);
    QCOMPARE(document->inputs(1).K.value, 20.0);
    QCOMPARE(document->inputs(1).A.text, u"OV50-820"_s);
    // P-1 was given no stiffness, so its cell under the new column must read as blank.
    QVERIFY(isBlank(document->inputs(0).K));
    QCOMPARE(document->columns().last().header, u"弹簧选型型号（A）"_s);
    QVERIFY(document->columns().last().appended);

    // The file it writes reads back with the new columns.
    const auto again = opened(saved(*document));
    QVERIFY(again);
    QCOMPARE(again->inputs(2).K.value, 15.0);
    QCOMPARE(again->rowCount(), 3);
}

void ScheduleDocumentTest::aColumnAddedPassesTheCellsOfRowsSkipped()
{
    // The repeated header and the row of totals have cells beyond the header, which the reader
    // does not look at; under a new column K, the repeated header's A would make it a pump set.
    const QByteArray bytes = "设备编号,W1,W2,N,D,n\r\nP-1,1680,1700,4,0.05,1450\r\n"
                             "设备编号,W1,W2,N,D,n,A\r\n合计,1680,,,,,,,一台\r\n"_ba;
    // The header names 6 columns, but the row of totals reaches to a ninth cell, "一台".
    auto document = opened(bytes);
    QVERIFY(document);
    QCOMPARE(document->rowCount(), 1);
    document->write({ { 0, QuantityId::K, u"20"_s } });
    // K is put in column 10, past the ninth cell of the totals, with blanks in 7 to 9. In column 7
    // it would have stood above the repeated header's A.
    QCOMPARE(QString::fromUtf8(saved(*document)),
        u"设备编号,W1,W2,N,D,n,,,,刚度（K）\r\nP-1,1680,1700,4,0.05,1450,,,,20\r\n"
        u"设备编号,W1,W2,N,D,n,A\r\n合计,1680,,,,,,,一台\r\n"_s);
    const auto again = opened(saved(*document));
    QVERIFY(again);
    // A count of 2 would mean that the new column had turned the repeated header or the totals
    // into a pump set.
    QCOMPARE(again->rowCount(), 1);
    QCOMPARE(again->inputs(0).K.value, 20.0);
}

void ScheduleDocumentTest::aByteOrderMarkWrittenTwiceIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected"); // after K is written into a file that lacks it

    const QString before = u"\uFEFF设备编号,W1,W2,N,D,n\r\nP-1,1680,1643,4,0.04,1450\r\n"_s;
    const QString after
        = u"\uFEFF设备编号,W1,W2,N,D,n,刚度（K）\r\nP-1,1680,1643,4,0.04,1450,20\r\n"_s;
    // The first mark is joined on as bytes, and the second comes from the U+FEFF in the string. In
    // the UTF-16 row below, utf16LE writes the first one.
    QTest::newRow("UTF-8") << "\xEF\xBB\xBF" + before.toUtf8() << "\xEF\xBB\xBF" + after.toUtf8();
    QTest::newRow("UTF-16") << utf16LE(before) << utf16LE(after);
}

// One program's mark before another's: the second is a character of the text, so the header it
// stands in is written back with it, and the first header still names its column.
void ScheduleDocumentTest::aByteOrderMarkWrittenTwiceIsKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    auto document = opened(bytes);
    QVERIFY(document);
    // The tag's header begins with the second mark, so it is found only if that character is
    // passed over when names are matched.
    QVERIFY(document->columnOf(QuantityId::tag));
    QCOMPARE(document->inputs(0).identification.tag, u"P-1"_s);
    QVERIFY(document->write({ { 0, QuantityId::K, u"20"_s } }).columns);
    QCOMPARE(saved(*document), expected);
}

void ScheduleDocumentTest::rowsInsertedAndRemoved()
{
    const QByteArray bytes = "W1,W2,N,K,D,n\n1,2,4,20,0.04,1450\n3,4,4,20,0.04,1450\n"_ba;
    auto document = opened(bytes);
    QVERIFY(document);
    // The id stays with its row while the index moves: this row goes from index 1 to 3 on the
    // insertion and back to 1 on the removal.
    const RecordId second = document->rowId(1);
    document->insertRows(1, 2);
    QCOMPARE(document->rowCount(), 4);
    QCOMPARE(document->rowOf(second), 3);
    QCOMPARE(document->lineOf(3), 5);
    document->write({ { 1, QuantityId::W1, u"9"_s } });
    QCOMPARE(saved(*document),
        "W1,W2,N,K,D,n\n1,2,4,20,0.04,1450\n9,,,,,\n,,,,,\n3,4,4,20,0.04,1450\n"_ba);
    // The indexes are those before the removal and may come in any order. Here the first row and
    // the still blank one go, leaving the written row and the old second one.
    document->removeRows({ 2, 0 });
    QCOMPARE(document->rowCount(), 2);
    QCOMPARE(saved(*document), "W1,W2,N,K,D,n\n9,,,,,\n3,4,4,20,0.04,1450\n"_ba);
    QCOMPARE(document->rowOf(second), 1);
    // An index equal to the row count is allowed and adds the row at the end.
    document->insertRows(document->rowCount(), 1);
    QCOMPARE(saved(*document), "W1,W2,N,K,D,n\n9,,,,,\n3,4,4,20,0.04,1450\n,,,,,\n"_ba);
}

void ScheduleDocumentTest::everyChangeUndoneAndRedone()
{
    const QByteArray bytes = fileBytes(ORVELAN_DOCS "/schedule-gb18030.csv");
    auto document = opened(bytes);
    QVERIFY(document);
    QList<ScheduleChange> changes;
    // One state more than there are changes: changes[i] leads from states[i] to states[i + 1]. A
    // new change has to be followed by its state, or the loops below compare the wrong pairs.
    QList<QByteArray> states { saved(*document) };
    changes << document->write(
        { { 0, QuantityId::K, u"30"_s }, { 3, QuantityId::tag, u"新泵"_s } });
    states << saved(*document);
    // The file has neither of these columns, so undoing this change must also take them out of the
    // header, as the check on Hs after the loop shows.
    changes << document->write(
        { { 5, QuantityId::Hs, u"60"_s }, { 6, QuantityId::Treq, u"95"_s } });
    states << saved(*document);
    changes << document->insertRows(2, 3);
    states << saved(*document);
    changes << document->write({ { 3, QuantityId::W1, u"800"_s } });
    states << saved(*document);
    changes << document->removeRows({ 0, 10, 11 });
    states << saved(*document);
    // 20 rows, 3 inserted and 3 removed.
    QCOMPARE(document->rowCount(), 20);

    // Changes are undone last first, because the row indexes in each hold only for the state it
    // was made on.
    for (qsizetype i = changes.size() - 1; i >= 0; --i) {
        document->apply(changes[i], false);
        QCOMPARE(saved(*document), states[i]);
    }
    QCOMPARE(saved(*document), bytes);
    QVERIFY(!document->columnOf(QuantityId::Hs));
    for (qsizetype i = 0; i < changes.size(); ++i) {
        document->apply(changes[i], true);
        QCOMPARE(saved(*document), states[i + 1]);
    }
    QCOMPARE(document->rowCount(), 20);
    // The row written after it was inserted, moved up by the removal of the first.
    QCOMPARE(document->cell(2, *document->columnOf(QuantityId::W1)), u"800"_s);
}

// The tests need no window, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(ScheduleDocumentTest)
#include "test_schedule_document.moc"
