// A table file kept as read and written back: unchanged it is the very bytes, in every encoding
// and form a spreadsheet saves; an edit changes that field's bytes alone (and the quoting it
// needs); records inserted, removed and put back; the lines as they would be written.
#include "tables/csv_document.h"
#include "tables/schedule_text.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Test data columns travel in a QVariant, which has to know the type. The declaration must stand
// outside any namespace and before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// "设备编号,W1\r\n泵-1,１６８０\r\n" as GB18030 (and GBK) bytes.
const QByteArray gbSchedule = "\xc9\xe8\xb1\xb8\xb1\xe0\xba\xc5,W1\r\n\xb1\xc3-1,"
                              "\xa3\xb1\xa3\xb6\xa3\xb8\xa3\xb0\r\n";

// The bytes are put together by hand, so the expected data depends neither on the encoder under
// test nor on the byte order of the machine.
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        // The length of 1 is given because one of the two bytes is often zero, and a plain C
        // string would end there. As little endian, "a" becomes 61 00 and "泵" (U+6CF5) becomes F5
        // 6C.
        bytes += littleEndian ? QByteArray { &low, 1 } + QByteArray { &high, 1 }
                              : QByteArray { &high, 1 } + QByteArray { &low, 1 };
    }
    return bytes;
}

// This takes the two steps from bytes to document: decoding, which also finds the encoding, then
// parsing. A failure in either gives nullopt, so callers check the result before using it.
std::optional<CsvDocument> documentOf(const QByteArray& bytes)
{
    auto decoded = decodeScheduleText(bytes);
    if (!std::holds_alternative<ScheduleText>(decoded))
        return std::nullopt;
    ScheduleText text = std::get<ScheduleText>(std::move(decoded));
    // The parser gets the original bytes along with the decoded text. Moving text.text out leaves
    // text.encoding readable, as they are separate members.
    auto parsed = CsvDocument::parse(bytes, std::move(text.text), text.encoding);
    if (!std::holds_alternative<CsvDocument>(parsed))
        return std::nullopt;
    return std::get<CsvDocument>(std::move(parsed));
}

// A failed write is returned as readable text in place of the bytes, so that QCOMPARE prints the
// line and the message when a test fails.
QByteArray written(const CsvDocument& document)
{
    const auto bytes = document.encoded();
    if (const auto* fault = std::get_if<CsvWriteFault>(&bytes))
        return "fault on line " + QByteArray::number(fault->line) + ": " + fault->message.toUtf8();
    return std::get<QByteArray>(bytes);
}

} // namespace

// Records are named in two ways here: by position, which shifts as records come and go, and by
// RecordId, which stays with its record through edits, removal and return.
class CsvDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void unchangedIsTheVeryBytes_data();
    void unchangedIsTheVeryBytes();
    void anEditChangesThatFieldAlone_data();
    void anEditChangesThatFieldAlone();
    void fieldsReadAsTheRecordsReaderReadsThem();
    void recordsInsertedRemovedAndPutBack_data();
    void recordsInsertedRemovedAndPutBack();
    void anEditUndoneIsTheVeryBytesAgain();
    void linesFollowTheEdits();
};

// The record count in each row guards against a reader that keeps the bytes but splits them
// wrongly.
void CsvDocumentTest::unchangedIsTheVeryBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records");
    QTest::addColumn<TextEncoding>("encoding");

    QTest::newRow("UTF-8 with LF") << "a,b\n1,2\n"_ba << 2 << TextEncoding::Utf8;
    QTest::newRow("UTF-8 with a byte order mark and CRLF")
        << "\xEF\xBB\xBF设备编号,W1\r\nP-1,1680\r\n"_ba << 2 << TextEncoding::Utf8WithBom;
    QTest::newRow("GB18030 with CRLF") << gbSchedule << 2 << TextEncoding::Gb18030;
    QTest::newRow("UTF-16LE with tabs")
        << utf16(u"设备编号\tW1\r\nP-1\t１６８０\r\n"_s, true) << 2 << TextEncoding::Utf16LE;
    QTest::newRow("UTF-16BE") << utf16(u"a,b\n泵,2\n"_s, false) << 2 << TextEncoding::Utf16BE;
    // Blank rows count as records: the title, an empty line, ",,", the header, the values and one
    // more empty line make 6. The line break that ends the file doesn't start a seventh.
    QTest::newRow("title rows, blank rows and a blank last line")
        << "工程名称,某大厦\n\n,,\nW1,W2\n1,2\n\n"_ba << 6 << TextEncoding::Utf8;
    // The third record spans three lines, with a CRLF and a lone LF inside its quotes. Neither
    // ends the record, and both must come back unchanged.
    QTest::newRow("quoted fields with separators, quotes and line breaks")
        << "a,b\r\n\"x,y\",\"他说\"\"好\"\"\"\r\n\"two\r\nlines\",\"one\nmore\"\r\n"_ba << 3
        << TextEncoding::Utf8;
    // Such spaces are no part of the field's text, so they survive only if the original bytes are
    // kept.
    QTest::newRow("spaces after a closing quote")
        << "a,b\n\"1\"  ,\"2\" \n"_ba << 2 << TextEncoding::Utf8;
    QTest::newRow("no line break at the end") << "a,b\n1,2"_ba << 2 << TextEncoding::Utf8;
    QTest::newRow("CR alone ends lines") << "a,b\r1,2\r"_ba << 2 << TextEncoding::Utf8;
    QTest::newRow("empty cells at the ends of rows")
        << "a,b,,\n1,2,,\n,,,\n"_ba << 3 << TextEncoding::Utf8;
}

void CsvDocumentTest::unchangedIsTheVeryBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    QFETCH(TextEncoding, encoding);
    auto document = documentOf(bytes);
    QVERIFY(document);
    QCOMPARE(document->recordCount(), records);
    QCOMPARE(document->encoding(), encoding);
    QCOMPARE(written(*document), bytes);
    // The text as decoded encodes back to the bytes it came from, so that a record edited
    // elsewhere in it is written back with its other bytes as they were.
    const auto decoded = std::get<ScheduleText>(decodeScheduleText(bytes));
    // encodeText() writes no byte order mark, so the mark is cut from the expected bytes first:
    // three of them for UTF-8, two for UTF-16, none where the encoding has no mark.
    QCOMPARE(encodeText(decoded.text, encoding), bytes.sliced(byteOrderMark(encoding).size()));
    // Widening a record to the fields it has already changes nothing.
    document->widen(document->record(0), document->width(document->record(0)));
    QCOMPARE(written(*document), bytes);
}

// Records and fields are counted from 0, so record 1 is the line after the header.
void CsvDocumentTest::anEditChangesThatFieldAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("a number in UTF-8 with LF")
        << "a,b\n1,2\n3,4\n"_ba << 1 << 1 << u"20"_s << "a,b\n1,20\n3,4\n"_ba;
    QTest::newRow("a value with the separator is quoted")
        << "a,b\n1,2\n"_ba << 1 << 0 << u"1,680"_s << "a,b\n\"1,680\",2\n"_ba;
    QTest::newRow("a quote is doubled")
        << "a,b\n1,2\n"_ba << 1 << 1 << u"5\"x"_s << "a,b\n1,\"5\"\"x\"\n"_ba;
    // The break inside the quotes stays the LF that was set, while the record itself still ends in
    // CRLF like the rest of the file.
    QTest::newRow("a line break is quoted")
        << "a,b\r\n1,2\r\n"_ba << 1 << 1 << u"x\ny"_s << "a,b\r\n1,\"x\ny\"\r\n"_ba;
    // The new text needs no quotes. They stay because the field had them when it was read.
    QTest::newRow("a quoted field stays quoted")
        << "a,b\n\"1\",2\n"_ba << 1 << 0 << u"7"_s << "a,b\n\"7\",2\n"_ba;
    QTest::newRow("the other quoted fields of the record keep their bytes")
        << "a,b,c\n\"x\"  ,2,\"l1\r\nl2\"\n"_ba << 1 << 1 << u"9"_s
        << "a,b,c\n\"x\"  ,9,\"l1\r\nl2\"\n"_ba;
    QTest::newRow("GB18030 written as GB18030")
        << gbSchedule << 1 << 0 << u"冷冻泵"_s
        << "\xc9\xe8\xb1\xb8\xb1\xe0\xba\xc5,W1\r\n\xc0\xe4\xb6\xb3\xb1\xc3,"
           "\xa3\xb1\xa3\xb6\xa3\xb8\xa3\xb0\r\n"_ba;
    QTest::newRow("UTF-16LE written as UTF-16LE") << utf16(u"a\tb\r\n1\t2\r\n"_s, true) << 1 << 1
                                                  << u"泵"_s << utf16(u"a\tb\r\n1\t泵\r\n"_s, true);
    QTest::newRow("the byte order mark stays where the first record is edited")
        << "\xEF\xBB\xBF\xE6\xB3\xB5,b\n1,2\n"_ba << 0 << 1 << u"W1"_s
        << "\xEF\xBB\xBF\xE6\xB3\xB5,W1\n1,2\n"_ba;
    // The record has fields 0 and 1, so setting field 3 also creates an empty field 2, which gives
    // "1,2,,K".
    QTest::newRow("a field beyond the record's end widens it")
        << "a,b\n1,2\n"_ba << 1 << 3 << u"K"_s << "a,b\n1,2,,K\n"_ba;
    QTest::newRow("the last record without a line break keeps none")
        << "a,b\n1,2"_ba << 1 << 0 << u"5"_s << "a,b\n5,2"_ba;
    // What needs quoting depends on the separator the file uses. In a tab-separated file a comma
    // is ordinary text.
    QTest::newRow("tabs stay tabs and a comma needs no quotes")
        << "a\tb\n1\t2\n"_ba << 1 << 0 << u"1,680"_s << "a\tb\n1,680\t2\n"_ba;
}

void CsvDocumentTest::anEditChangesThatFieldAlone()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, record);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    auto document = documentOf(bytes);
    QVERIFY(document);
    const RecordId id = document->record(record);
    document->setText(id, field, text);
    QCOMPARE(document->text(id, field), text);
    QVERIFY(document->isEdited(id, field));
    QCOMPARE(written(*document), expected);
    // What was written reads back as the same fields.
    auto again = documentOf(expected);
    // Reading the expected bytes, not the edited document, shows that the quoting is undone
    // correctly by the parser.
    QVERIFY(again);
    QCOMPARE(again->text(again->record(record), field), text);
}

void CsvDocumentTest::fieldsReadAsTheRecordsReaderReadsThem()
{
    // One record holds the cases where the text differs from the bytes: a doubled quote becomes
    // one, spaces after a closing quote are dropped, and a CRLF inside quotes becomes LF. The
    // unquoted " z " keeps its spaces.
    const auto document = documentOf("a,b,c\n\"x\"\"y\"  ,\"l1\r\nl2\", z \n"_ba);
    QVERIFY(document);
    const RecordId row = document->record(1);
    QCOMPARE(document->width(row), 3);
    QCOMPARE(document->text(row, 0), u"x\"y"_s);
    QCOMPARE(document->text(row, 1), u"l1\nl2"_s);
    QCOMPARE(document->text(row, 2), u" z "_s);
    // Asking for a field beyond the record's end is allowed: it reads as empty and blank.
    QCOMPARE(document->text(row, 7), QString());
    QVERIFY(document->isBlank(row, 7));
    QVERIFY(!document->isEdited(row, 0));
}

void CsvDocumentTest::recordsInsertedRemovedAndPutBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("inserted"); // a record of three fields, "N,,", before record 1
    QTest::addColumn<QByteArray>("removed"); // record 1 taken out

    // The inserted record takes the CRLF that the other records of the file end with.
    QTest::newRow("CRLF") << "a,b,c\r\n1,2,3\r\n4,5,6\r\n"_ba
                          << "a,b,c\r\nN,,\r\n1,2,3\r\n4,5,6\r\n"_ba
                          << "a,b,c\r\n4,5,6\r\n"_ba;
    QTest::newRow("LF after a title row") << "t\na,b,c\n1,2,3\n"_ba
                                          << "t\nN,,\na,b,c\n1,2,3\n"_ba
                                          << "t\n1,2,3\n"_ba;
    // The new record gets a line break because another record follows it, while the last one still
    // has none. With the last record gone, the header keeps its own break.
    QTest::newRow("no line break at the end") << "a,b,c\n1,2,3"_ba
                                              << "a,b,c\nN,,\n1,2,3"_ba
                                              << "a,b,c\n"_ba;
}

void CsvDocumentTest::recordsInsertedRemovedAndPutBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, inserted);
    QFETCH(QByteArray, removed);
    auto document = documentOf(bytes);
    QVERIFY(document);

    const RecordId added = document->insertRecord(1, 3);
    document->setText(added, 0, u"N"_s);
    QCOMPARE(written(*document), inserted);
    // Removing hands back the id of the record taken out, and without the added record the file is
    // its old bytes again.
    QCOMPARE(document->removeAt(1), added);
    QCOMPARE(written(*document), bytes);

    const RecordId taken = document->removeAt(1);
    QCOMPARE(written(*document), removed);
    // The id stays valid after removal, so the same record returns with its original bytes.
    document->insertExisting(1, taken);
    QCOMPARE(written(*document), bytes);
}

void CsvDocumentTest::anEditUndoneIsTheVeryBytesAgain()
{
    const QByteArray bytes = "a,b\n\"1\",2\n3,4\n"_ba;
    auto document = documentOf(bytes);
    QVERIFY(document);
    const RecordId row = document->record(1);
    const auto before = document->editOf(row);
    // A record that was never edited has no edit to report, and this empty value is what later
    // takes the record back to its bytes as read.
    QVERIFY(!before);
    // Setting a field to the text it has already must not cost it its quotes.
    document->setText(row, 0, u"1"_s); // the same text, quoted as it was
    document->setText(row, 1, u"22"_s);
    const auto after = document->editOf(row);
    // Restoring the empty state undoes both edits in one step. Restoring the saved one below
    // redoes them, as undo and redo would.
    document->restoreEdit(row, before);
    QCOMPARE(written(*document), bytes);
    document->restoreEdit(row, after);
    QCOMPARE(written(*document), "a,b\n\"1\",22\n3,4\n"_ba);

    // A record appended at the end of a file that ended with its line break ends with one too.
    document->restoreEdit(row, before);
    const RecordId last = document->insertRecord(document->recordCount(), 2);
    document->setText(last, 1, u"9"_s);
    // The new record has two fields with only the second filled, hence the leading comma.
    QCOMPARE(written(*document), bytes + ",9\n");
}

void CsvDocumentTest::linesFollowTheEdits()
{
    auto document = documentOf("a,b\n\"x\ny\",2\n3,4\n"_ba);
    QVERIFY(document);
    QCOMPARE(document->lineAt(0), 1);
    QCOMPARE(document->lineAt(1), 2);
    QCOMPARE(document->lineAt(2), 4);
    QCOMPARE(document->lineAsRead(document->record(2)), 4);

    document->setText(document->record(1), 0, u"x"_s);
    QCOMPARE(document->lineAt(2), 3);
    document->setText(document->record(1), 1, u"1\n2\n3"_s);
    QCOMPARE(document->lineAt(2), 5);
    document->insertRecord(0, 2);
    QCOMPARE(document->lineAt(1), 2);
    QCOMPARE(document->lineAt(3), 6);
}

// Nothing here needs a window, so the program runs with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(CsvDocumentTest)
#include "test_csv_document.moc"
