// Spring catalogues as spreadsheets save them, read into their models, and each fault of one as its
// exact error line; the example the program carries reads as the example it says it is.
#include "selection/catalogue_reader.h"
#include "selection/example_catalogue.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "型号,额定工作荷载（Wo）,刚度（K）,系列" and "甲-1,１０００,２５,甲系列" with CRLF, as GB18030
// bytes.
const QByteArray gb18030Catalogue
    = "\xd0\xcd\xba\xc5,\xb6\xee\xb6\xa8\xb9\xa4\xd7\xf7\xba\xc9\xd4\xd8\xa3\xa8Wo\xa3\xa9,\xb8\xd5"
      "\xb6\xc8\xa3\xa8K\xa3\xa9,\xcf\xb5\xc1\xd0\r\n\xbc\xd7-1,\xa3\xb1\xa3\xb0\xa3\xb0\xa3\xb0,"
      "\xa3\xb2\xa3\xb5,\xbc\xd7\xcf\xb5\xc1\xd0\r\n";

// QStringEncoder writes no byte order mark unless asked to, so the little-endian mark is put in
// front by hand. Wrapping the encoded result in a QByteArray makes the concatenation plain bytes.
QByteArray utf16WithMark(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return "\xFF\xFE" + QByteArray(encoder.encode(text));
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot named like another plus `_data`
// fills that one's table first. The other then runs once per row, so the two names must stay
// matched.
class CatalogueReaderTest : public QObject {
    Q_OBJECT

private slots:
    void catalogues_data();
    void catalogues();
    void faults_data();
    void faults();
    void noMoreModelsThanASheetHasRows_data();
    void noMoreModelsThanASheetHasRows();
    void theExampleIsSoundAndSaysItIsTheExample();
};

// Every row streams nine values in the order the columns are added here. A value added, dropped or
// moved in one place has to be changed in all of them, or the types stop matching at run time.
void CatalogueReaderTest::catalogues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("models");
    QTest::addColumn<QString>("name"); // of the last model
    QTest::addColumn<QString>("K"); // its stiffness as written
    QTest::addColumn<double>("Wo"); // its rated load as read
    QTest::addColumn<QString>("remark"); // its series and remark, "|" between them
    QTest::addColumn<QStringList>("columns"); // the spring data the file has, by symbol
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<bool>("example");

    // The columns of a file that has just the three required ones. All such lists are in the order
    // of catalogueSpringData, because catalogues() collects the found symbols by walking that, not
    // the file's header.
    const QStringList required { u"A"_s, u"Wo"_s, u"K"_s };
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // joined up, the A of the header would become part of \xBF.
    QTest::newRow("UTF-8 with a byte order mark, symbols as headers")
        << QByteArray("\xEF\xBB\xBF"
                      "A,Wo,K\nM-1,100,4\nM-2,200,8\n")
        << 2 << u"M-2"_s << u"8"_s << 200.0 << u"|"_s << required << QStringList {} << false;
    // The header runs from H_s back to A, yet the expected symbols start at A. The data agree with
    // each other: 1200 ÷ 20 = 60 mm is not above δmax = 60, and 150 − 60 = 90 mm clears H_s = 60,
    // so no warning is due.
    QTest::newRow("UTF-8 without one, CRLF, every column in another order")
        << QByteArray("H_s,H,δmax,K,Ws,Wo,A\r\n60,150,60,20,1620,1200,R-1\r\n") << 1 << u"R-1"_s
        << u"20"_s << 1200.0 << u"|"_s
        << QStringList { u"A"_s, u"Wo"_s, u"Ws"_s, u"K"_s, u"δmax"_s, u"H"_s, u"H_s"_s }
        << QStringList {} << false;
    QTest::newRow("UTF-16 with a byte order mark, separated by tabs")
        << utf16WithMark(u"A\tWo\tK\r\nU-1\t300\t12\r\n"_s) << 1 << u"U-1"_s << u"12"_s << 300.0
        << u"|"_s << required << QStringList {} << false;
    // The stiffness text keeps its fullwidth digits as written, while the rated load is compared
    // as the number 1000 read from such digits.
    QTest::newRow("GB18030 with the window's captions, 型号 and fullwidth digits")
        << gb18030Catalogue << 1 << u"甲-1"_s << u"２５"_s << 1000.0 << u"甲系列|"_s << required
        << QStringList {} << false;
    // The second title row mentions K and Wo inside one longer cell. A search for symbols within
    // the text would take it for the header, two lines too early.
    QTest::newRow("title rows above the header, one with the symbols in its words")
        << QByteArray("某厂弹簧样本\nK = Wo ÷ 额定变形\n\nA,Wo,K\nT-1,500,20\n") << 1 << u"T-1"_s
        << u"20"_s << 500.0 << u"|"_s << required << QStringList {} << false;
    QTest::newRow("quoted fields with commas, quotes and a line break")
        << QByteArray("A,Wo,K,备注\n\"Q-1\",\"1000\",25,\"两只,\n\"\"并联\"\"\"\n") << 1 << u"Q-1"_s
        << u"25"_s << 1000.0 << u"|两只,\n\"并联\""_s << required << QStringList {} << false;
    // The row of commas alone is no model, so two are counted. The price column is reported once,
    // on the header's line, however many rows fill it.
    QTest::newRow("columns it does not read are listed once, blank rows are skipped")
        << QByteArray("A,Wo,K,价格,系列\nP-1,100,4,12,P\n,,,,\nP-2,200,8,15,P\n") << 2 << u"P-2"_s
        << u"8"_s << 200.0 << u"P|"_s << required
        << QStringList { u"cat.csv:1: 未读取的列：价格"_s } << false;
    // Three contradictions share one warning: 1000 ÷ 20 = 50 mm exceeds 40, 900 is below 1000, and
    // H_s equals H, which is enough to fault it. H − δmax = 60 mm is below H_s too, but is not
    // listed beside the third.
    QTest::newRow("a model whose own data disagree is kept, and named on its line")
        << QByteArray("A,Wo,Ws,K,δmax,H,H_s\nD-1,1000,900,20,40,100,100\n") << 1 << u"D-1"_s
        << u"20"_s << 1000.0 << u"|"_s
        << QStringList { u"A"_s, u"Wo"_s, u"Ws"_s, u"K"_s, u"δmax"_s, u"H"_s, u"H_s"_s }
        << QStringList { u"cat.csv:2: A: 型号“D-1”的数据自相矛盾：额定变形 Wo ÷ K = 50.0 mm 超过 "
                         u"δmax = 40 mm；Ws = 900 kg 低于 Wo = 1000 kg；H_s = 100 mm 不低于 "
                         u"H = 100 mm"_s }
        << false;
    // 100 − 60 = 40 mm, below H_s = 45 mm: at δmax the spring is solid already; 111 − 60 = 51 mm
    // clears its 50 mm.
    QTest::newRow("a model whose working range reaches solid is named")
        << QByteArray("A,Wo,Ws,K,δmax,H,H_s\nS-1,1000,1350,20,60,100,45\nS-2,1000,1350,20,60,111,50\n")
        << 2 << u"S-2"_s << u"20"_s << 1000.0 << u"|"_s
        << QStringList { u"A"_s, u"Wo"_s, u"Ws"_s, u"K"_s, u"δmax"_s, u"H"_s, u"H_s"_s }
        << QStringList { u"cat.csv:2: A: 型号“S-1”的数据自相矛盾：H − δmax = 40 mm 不高于 H_s = 45 "
                         u"mm，工作范围内即被压并"_s }
        << false;
    // Ws and H are still expected among the columns: a column counts as present by its header,
    // even when no model fills it.
    QTest::newRow("blank optional cells are blank, not faults")
        << QByteArray("A,Wo,Ws,K,H\nB-1,100,,4,\n") << 1 << u"B-1"_s << u"4"_s << 100.0 << u"|"_s
        << QStringList { u"A"_s, u"Wo"_s, u"Ws"_s, u"K"_s, u"H"_s } << QStringList {} << false;
    QTest::newRow("a title row with the example's label marks the example")
        << QByteArray("示例型录，请换用厂家样本\nA,Wo,K\nE-1,100,4\n") << 1 << u"E-1"_s << u"4"_s
        << 100.0 << u"|"_s << required << QStringList {} << true;
    // The header has five cells and the model three fields. Were the two empty cells counted, the
    // row would fail as having fewer fields than the header.
    QTest::newRow("empty header cells at the end of its row do not count")
        << QByteArray("A,Wo,K,,\nM-1,100,4\n") << 1 << u"M-1"_s << u"4"_s << 100.0 << u"|"_s
        << required << QStringList {} << false;
    // Spreadsheet exports put an apostrophe before =, - or @ to stop a cell from running as a
    // formula. It is dropped from the name, the series and the remark alike.
    QTest::newRow("a formula's first character after an apostrophe reads without it")
        << QByteArray("A,Wo,K,系列,备注\n'=1+1,100,4,'-S,'@x\n") << 1 << u"=1+1"_s << u"4"_s
        << 100.0 << u"-S|@x"_s << required << QStringList {} << false;
    // Before an ordinary letter the apostrophe belongs to the name and stays. Of the two before =
    // only one goes, so a remark that really starts with '= comes back whole.
    QTest::newRow("an apostrophe of its own is kept")
        << QByteArray("A,Wo,K,备注\n'M-1,100,4,''=x\n") << 1 << u"'M-1"_s << u"4"_s << 100.0
        << u"|'=x"_s << required << QStringList {} << false;
    // 1000 ÷ 1e-307 is 1e310, past the largest double of about 1.8e308, so the quotient is
    // infinite. The stiffness itself is positive and representable, so the model is read and
    // merely warned about.
    QTest::newRow("a stiffness so small that Wo ÷ K overflows prints it as ∞")
        << QByteArray("A,Wo,K,δmax\nM-1,1000,1e-307,40\n") << 1 << u"M-1"_s << u"1e-307"_s << 1000.0
        << u"|"_s << QStringList { u"A"_s, u"Wo"_s, u"K"_s, u"δmax"_s }
        << QStringList { u"cat.csv:2: A: 型号“M-1”的数据自相矛盾：额定变形 Wo ÷ K = ∞ mm 超过 "
                         u"δmax = 40 mm"_s }
        << false;

    // A catalogue with more columns it does not read, and more models that disagree, than a
    // message lists: twenty of each, then their count, each name cut at 40 characters.
    QByteArray unread = "A,Wo,Ws,K";
    QStringList unreadListed;
    // These 25 columns and the one added after the loop make the 26 of the expected count; the
    // first 20 are listed by name.
    for (int column = 1; column <= 25; ++column) {
        unread += ",c" + QByteArray::number(column);
        if (column <= 20)
            unreadListed << u"c%1"_s.arg(column);
    }
    // The last header is a mebibyte long, far over the 32767 characters allowed in a cell of a
    // column that is read. In an unread column it is no fault, and being the 26th it is not
    // printed either.
    unread += ',' + QByteArray(1 << 20, 'x') + '\n';
    QStringList disagreeing { u"cat.csv:1: 未读取的列：%1…等共 26 列"_s.arg(
        unreadListed.join(u'，')) };
    // Each row has 30 fields to match the header: four that are read, then 26 empty ones made by
    // the trailing commas. Ws = 90 below Wo = 100 makes every model disagree.
    for (int model = 1; model <= 25; ++model) {
        const QByteArray name = QByteArray(50, 'N') + QByteArray::number(model);
        unread += name + ",100,90,4" + QByteArray(26, ',') + '\n';
        if (model <= 20)
            disagreeing << u"cat.csv:%1: A: 型号“%2…”的数据自相矛盾：Ws = 90 kg 低于 Wo = 100 kg"_s
                               .arg(model + 1)
                               .arg(QString(40, u'N'));
    }
    disagreeing << u"cat.csv: 数据自相矛盾的型号共 25 个，以上只列出前 20 个"_s;
    // Only the messages shorten a name: the last model is still expected under all 52 characters
    // of its own.
    QTest::newRow("lists of columns not read and of models that disagree are capped")
        << unread << 25 << QString(50, u'N') + u"25"_s << u"4"_s << 100.0 << u"|"_s
        << QStringList { u"A"_s, u"Wo"_s, u"Ws"_s, u"K"_s } << disagreeing << false;
    const QStringList withHeights { u"A"_s, u"Wo"_s, u"K"_s, u"H"_s, u"H_s"_s };
    // 9800 N ÷ 9.8 = 1000 kg and 196 N/mm ÷ 9.8 = 20 kg/mm. The stiffness text is the converted
    // 20, not the 196 of the file. The solid height has no unit and is taken as it stands.
    QTest::newRow("a maker's short headers with units, converted at g = 9.8")
        << QByteArray("型号,额定荷载(N),刚度（N/mm）,自由高度 (MM),压并高度\nN-1,9800,196,200,80\n")
        << 1 << u"N-1"_s << u"20"_s << 1000.0 << u"|"_s << withHeights << QStringList {} << false;
    // The second row holds units and no model, so two models are expected. For the last, 1.96 kN
    // is 1960 N ÷ 9.8 = 200 kg, and 100 kg/cm is 10 kg/mm; the empty unit under H_s leaves that
    // column in its usual unit.
    QTest::newRow("a units row under the header gives the columns their units")
        << QByteArray("A,Wo,K,H,H_s\n,kN,kg/cm,mm,\nU-1,9.8,200,200,80\nU-2,1.96,100,150,60\n") << 2
        << u"U-2"_s << u"10"_s << 200.0 << u"|"_s << withHeights << QStringList {} << false;
    QTest::newRow("thousands separators in a rated load")
        << QByteArray("A,Wo,K\nT-1,\"1,250\",25\n") << 1 << u"T-1"_s << u"25"_s << 1250.0 << u"|"_s
        << required << QStringList {} << false;
    // The label is an ordinary remark here and is kept as one. Only the rows above the header
    // decide whether the catalogue is the example.
    QTest::newRow("the label anywhere below the header marks nothing")
        << QByteArray("A,Wo,K,备注\nE-1,100,4,示例型录，请换用厂家样本\n") << 1 << u"E-1"_s
        << u"4"_s << 100.0 << u"|示例型录，请换用厂家样本"_s << required << QStringList {} << false;
}

void CatalogueReaderTest::catalogues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, remark);
    QFETCH(QStringList, columns);

    auto read = readCatalogue(bytes, u"cat.csv"_s);
    const auto* fault = std::get_if<CatalogueError>(&read);
    // A fault ends the test with its text as the message, so std::get below is not reached with
    // the wrong alternative. The conditional guards the null pointer of a sound read.
    QVERIFY2(!fault, qUtf8Printable(fault ? fault->text() : QString()));
    const SpringCatalogue& catalogue = std::get<SpringCatalogue>(read);
    // QTEST looks up the column by the type of the actual value, so the size is cast to the int
    // that the column was declared with. It also stops a wrong count before last() is called.
    QTEST(int(catalogue.models.size()), "models");
    const SpringModel& last = catalogue.models.last();
    QTEST(last.name(), "name");
    QTEST(last[QuantityId::K].text, "K");
    // Qt Test compares doubles with a small tolerance, which absorbs rounding in the loads
    // converted from N and kN.
    QTEST(last[QuantityId::Wo].value, "Wo");
    // The bar shows which of the two was filled: "P|" is a series alone and "|P" would be a remark
    // alone.
    QCOMPARE(last.series + u'|' + last.remark, remark);
    QStringList found;
    for (const QuantityId datum : catalogueSpringData)
        if (catalogue.columns.contains(datum))
            found << quantity(datum).symbol.toString();
    QCOMPARE(found, columns);
    QTEST(catalogue.warnings, "warnings");
    QTEST(catalogue.example, "example");
    // The comparison is of addresses: find() has to return the model inside the catalogue, not an
    // equal one. Spaces around the name and invisible characters in it must lead to the same
    // model.
    QCOMPARE(catalogue.find(last.name()), &last);
    QCOMPARE(catalogue.find(u" "_s + last.name() + u" "_s), &last);
    QCOMPARE(catalogue.find(u"\u200b"_s + last.name()), &last); // a zero-width space
}

// Each error is compared whole: file name, line counted from 1, then the column under the heading
// the file itself uses, where one is concerned, then the message.
void CatalogueReaderTest::faults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QTest::newRow("an empty file") << QByteArray() << u"cat.csv:1: 文件是空的，没有表头"_s;
    QTest::newRow("no row that names A, Wo or K") << QByteArray(
        "型录\n系列,备注\n") << u"cat.csv:1: 找不到表头：没有一行写有 A（或 型号）、Wo、K 等列名"_s;
    QTest::newRow("no K column") << QByteArray("A,Wo\nM-1,100\n")
                                 << u"cat.csv:1: K: 缺少必需的列（表头写 K 或 刚度（K））"_s;
    QTest::newRow("no model column, below a title row")
        << QByteArray("样本\nWo,K\n100,4\n")
        << u"cat.csv:2: A: 缺少必需的列（表头写 A、型号 或 弹簧选型型号（A））"_s;
    // A and 型号 name the same datum. The later column is faulted, and the message points back to
    // the first by number and heading.
    QTest::newRow("two columns that are one") << QByteArray(
        "A,Wo,K,型号\nM-1,100,4,M-1\n") << u"cat.csv:1: 型号: 重复的列：与第 1 列（A）是同一列"_s;
    QTest::newRow("a header and no model")
        << QByteArray("A,Wo,K\n,,\n") << u"cat.csv:1: 表头之后没有型号"_s;
    QTest::newRow("a model named twice, by the line of each")
        << QByteArray("A,Wo,K\nM-1,100,4\nM-2,200,8\n M-1 ,300,12\n")
        << u"cat.csv:4: A: 型号“M-1”重复：第 2 行已有"_s;
    QTest::newRow("a model without a name")
        << QByteArray("A,Wo,K\n,100,4\n") << u"cat.csv:2: A: 型号未填写"_s;
    QTest::newRow("a stiffness of zero, under its caption") << QByteArray(
        "A,Wo,刚度（K）\nM-1,100,0\n") << u"cat.csv:2: 刚度（K）: 刚度应为正数，不是 0"_s;
    QTest::newRow("a negative stiffness")
        << QByteArray("A,Wo,K\nM-1,100,-4\n") << u"cat.csv:2: K: 刚度应为正数，不是 -4"_s;
    QTest::newRow("a rated load beyond the doubles is out of range") << QByteArray(
        "A,Wo,K\nM-1,1e309,4\n") << u"cat.csv:2: Wo: 额定工作荷载超出可计算的范围：1e309"_s;
    // The sign is judged before the range: -1e999 overflows as well, but is reported as not
    // positive.
    QTest::newRow("a negative one beyond them is not positive") << QByteArray(
        "A,Wo,K\nM-1,-1e999,4\n") << u"cat.csv:2: Wo: 额定工作荷载应为正数，不是 -1e999"_s;
    // The comma here does not group thousands as in "1,250", so the text is refused rather than
    // guessed at. The quotes keep it one field.
    QTest::newRow("a rated load that is no number, written with a decimal comma") << QByteArray(
        "A,Wo,K\nM-1,\"1.000,5\",4\n") << u"cat.csv:2: Wo: 额定工作荷载不是数字：“1.000,5”"_s;
    QTest::newRow("a unit in the header that is none of the quantity's")
        << QByteArray("型号,额定荷载(kg),刚度(Hz)\nM-1,100,4\n")
        << u"cat.csv:1: 刚度(Hz): 单位“Hz”不是刚度 K 的单位（可写 kg/mm、N/mm、kN/m、kg/cm）"_s;
    QTest::newRow("one in the units row under the header")
        << QByteArray("A,Wo,K,H\n,kN,N/mm,cm\nM-1,1,4,100\n")
        << u"cat.csv:2: H: 单位“cm”不是减振器空载高度 H 的单位（可写 mm、MM）"_s;
    // -9.8 kN converts to -1000 kg, but the message quotes the number and unit that can be found
    // in the file.
    QTest::newRow("a converted rated load that is not positive, as the file gives it")
        << QByteArray("A,Wo (kN),K\nM-1,-9.8,4\n")
        << u"cat.csv:2: Wo (kN): 额定工作荷载应为正数，不是 -9.8 kN"_s;
    QTest::newRow("a blank rated load")
        << QByteArray("A,Wo,K\nM-1,,4\n") << u"cat.csv:2: Wo: 额定工作荷载未填写"_s;
    QTest::newRow("an optional datum that is no number") << QByteArray(
        "A,Wo,Ws,K\nM-1,100,abc,4\n") << u"cat.csv:2: Ws: 极限工作荷载不是数字：“abc”"_s;
    QTest::newRow("a solid height of zero") << QByteArray("A,Wo,K,H_s\nM-1,100,4,0\n")
                                            << u"cat.csv:2: H_s: 减振器压并高度应为正数，不是 0"_s;
    // The first column left without a field is named. A surplus field, as in the next row, has no
    // heading, so it is named by its number.
    QTest::newRow("a row with fewer fields than the header")
        << QByteArray("A,Wo,K\nM-1,100\n") << u"cat.csv:2: K: 此行只有 2 个字段，表头有 3 个"_s;
    QTest::newRow("a row with more") << QByteArray("A,Wo,K\nM-1,100,4,5\n")
                                     << u"cat.csv:2: 第 4 列: 此行有 4 个字段，表头只有 3 个"_s;
    QTest::newRow("a quote that never closes, by the line it opens on")
        << QByteArray("A,Wo,K\nM-1,100,4\n\"M-2,200,8\nM-3,300,12\n")
        << u"cat.csv:3: A: 引号没有结束（此行起的引号到文件末尾都没有配对）"_s;
    QTest::newRow("bytes that are neither UTF-8 nor GB18030")
        << QByteArray("A,Wo,K\nM-1,100,4\nM-\x80\xff,200,8\n")
        << u"cat.csv:3: 无法识别的编码：既不是 UTF-8，也不是 GB18030/GBK"_s;
    QTest::newRow("a cell longer than a spreadsheet's in a column read")
        << "A,Wo,K\n" + QByteArray(32768, 'M') + ",100,4\n"
        << u"cat.csv:2: A: 此格有 32768 个字符，电子表格的一格最多 32767 个"_s;
    // 32767 letters and a doubled quote, which reads as one character, make 32768. The length is
    // counted after unquoting, so the enclosing quotes do not add to it.
    QTest::newRow("a long cell in a quoted remark, by its length as read")
        << "A,Wo,K,备注\nM-1,100,4,\"" + QByteArray(32767, 'x') + "\"\"\"\n"
        << u"cat.csv:2: 备注: 此格有 32768 个字符，电子表格的一格最多 32767 个"_s;
    // Such a pair gets a message of its own, since the two names look identical on screen and a
    // plain "repeated" would not explain itself.
    QTest::newRow("two names that differ only by a zero-width space are one model")
        << QByteArray("A,Wo,K\nM-1,100,4\nM\xe2\x80\x8b-1,200,8\n")
        << u"cat.csv:3: A: 型号“M\u200b-1”与第 2 行的型号只差看不见的格式字符（如零宽空格），视为重复"_s;
    QTest::newRow("or by a soft hyphen, a direction mark or a tag character")
        << QByteArray("A,Wo,K\nM\xc2\xad-1\xe2\x80\x8e,100,4\nM-1\xf3\xa0\x80\x81,200,8\n")
        << u"cat.csv:3: A: 型号“M-1\U000e0001”与第 2 行的型号只差看不见的格式字符（如零宽空格），视为重复"_s;
    QTest::newRow("a long name named twice is named cut short")
        << "A,Wo,K\n" + QByteArray(100, 'L') + ",100,4\n" + QByteArray(100, 'L') + ",200,8\n"
        << u"cat.csv:3: A: 型号“%1…”重复：第 2 行已有"_s.arg(QString(40, u'L'));
    // The length 30 is given because the bytes contain zeros, at the first of which a plain C
    // string would end. The literal is split before 1 and 2 because \0 followed by a digit reads
    // as a longer octal escape. The unit D800 is followed by a comma, not by its second half.
    QTest::newRow("a lone surrogate in UTF-16, by its line") << QByteArray("\xFF\xFE"
                                                                           "A\0,\0W\0o\0,\0K\0\n\0"
                                                                           "M\0\x00\xD8,\0"
                                                                           "1\0,\0"
                                                                           "2\0\n\0",
        30) << u"cat.csv:2: 无法识别的编码：文件标明是 UTF-16，此行不是"_s;
    QTest::newRow("a fault below title rows, by its line in the file")
        << QByteArray("样本\n\n单位：kg\nA,Wo,K\nM-1,100,4\nM-2,0,8\n")
        << u"cat.csv:6: Wo: 额定工作荷载应为正数，不是 0"_s;
}

void CatalogueReaderTest::faults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const auto read = readCatalogue(bytes, u"cat.csv"_s);
    const auto* fault = std::get_if<CatalogueError>(&read);
    // Ends the test when the catalogue was read after all, before the null pointer would be used.
    QVERIFY2(fault, "read as sound");
    QCOMPARE(fault->text(), error);
}

// A catalogue holds no more models than a spreadsheet's sheet has rows below its header; here
// with a bound of 3, for a small file.
void CatalogueReaderTest::noMoreModelsThanASheetHasRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty for a catalogue read
    // Three models meet the bound of 3 exactly. The empty row and the row of commas do not count
    // towards it.
    QTest::newRow("as many as the bound, blank rows apart")
        << QByteArray("A,Wo,K\nM-1,100,4\n\nM-2,200,8\nM-3,300,12\n,,\n") << QString();
    QTest::newRow("one more, by the first beyond it")
        << QByteArray("A,Wo,K\nM-1,100,4\n\nM-2,200,8\nM-3,300,12\nM-4,400,16\n")
        << u"cat.csv:6: 型号多于 3 种：电子表格的一张表放不下这么多行"_s;
}

void CatalogueReaderTest::noMoreModelsThanASheetHasRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const auto read = readCatalogue(bytes, u"cat.csv"_s, 3);
    const auto* fault = std::get_if<CatalogueError>(&read);
    // A sound read gives an empty string, so one comparison covers both rows, and an unexpected
    // fault shows its text.
    QCOMPARE(fault ? fault->text() : QString(), error);
}

void CatalogueReaderTest::theExampleIsSoundAndSaysItIsTheExample()
{
    // The compiled-in file is the one documented and installed.
    QFile documented(QStringLiteral(ORVELAN_DOCS "/catalogue-example.csv"));
    QVERIFY(documented.open(QIODevice::ReadOnly));
    // The file is opened without QIODevice::Text, so no line ending is translated and the two must
    // agree byte for byte.
    QCOMPARE(exampleCatalogueBytes(), documented.readAll());

    const SpringCatalogue example = exampleCatalogue();
    QVERIFY(example.example);
    QCOMPARE(example.name, exampleCatalogueLabel.toString());
    QCOMPARE(example.models.size(), 20);
    QVERIFY2(example.warnings.isEmpty(), qUtf8Printable(example.warnings.join(u'\n')));
    QVERIFY(example.missingColumns().isEmpty());
    const SpringModel* model = example.find(u"OV50-1250"_s);
    QVERIFY(model);
    QCOMPARE(model->series, u"OV50（额定变形 50 mm）"_s);
    QCOMPARE((*model)[QuantityId::K].text, u"25"_s);
    QCOMPARE((*model)[QuantityId::Ws].text, u"1688"_s);
    // Its Kh/K, made up as the title row says: 0.55 + 0.03 × 7 for the eighth size of OV50.
    QCOMPARE((*model)[QuantityId::KhOverK].text, u"0.76"_s);
    // Read from its file, it says it is the example by its title row.
    const auto fromFile = readCatalogue(exampleCatalogueBytes(), u"catalogue-example.csv"_s);
    // Checked first because std::get throws when the variant holds the error instead.
    QVERIFY(std::holds_alternative<SpringCatalogue>(fromFile));
    QVERIFY(std::get<SpringCatalogue>(fromFile).example);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because a Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(CatalogueReaderTest)
#include "test_catalogue_reader.moc"
