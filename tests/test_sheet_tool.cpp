// orvelan-sheet run as a user runs it: a schedule file in, the PDF and the results table out, and
// on any fault an error line, an exit status and no file touched.

#include "schedule/csv_records.h"
#include "schedule/schedule_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray earlier = "an earlier file that a failed run must leave alone";

const QByteArray schedule = "设备编号,设备名称,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,n_min\r\n"
                            "P-1,\"冷冻水泵, 一用一备\",1680,1643,4,20,0.04,1450,ZT-1000,900,1350,"
                            "50,291,\r\n"
                            "P-2,冷却水泵,１６８０,1643,3,20,0.04,1450,,,1350,50,291,960\r\n";

struct Run {
    int exitCode;
    QString errors;
    QByteArray output;
};

Run runTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ORVELAN_SHEET), arguments);
    if (!process.waitForFinished(120'000))
        return { -1, u"did not finish"_s, {} };
    // On Windows the C runtime ends the lines of a text stream with CR LF; the lines are the same.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardError()).replace(u"\r\n"_s, u"\n"_s),
        process.readAllStandardOutput() };
}

QByteArray contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void write(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString exactly(const QString& text)
{
    return u'^' + QRegularExpression::escape(text) + u'$';
}

// The cells of a results table by header, one map per row.
QList<QHash<QString, QString>> tableOf(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes.sliced(3));
    CsvCursor cursor(text, u',');
    const QList<QString> headers = std::get<CsvRecord>(cursor.next()).fields;
    QList<QHash<QString, QString>> rows;
    while (!cursor.atEnd()) {
        const QList<QString> fields = std::get<CsvRecord>(cursor.next()).fields;
        QHash<QString, QString> row;
        for (qsizetype i = 0; i < headers.size() && i < fields.size(); ++i)
            row.insert(headers[i], fields[i]);
        rows << row;
    }
    return rows;
}

} // namespace

class SheetToolTest : public QObject {
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void resultsTable_data();
    void resultsTable();
    void resultsTableReadsBackAsASchedule();
    void exampleSchedules_data();
    void exampleSchedules();
    void help();

private:
    QByteArray resultsOfSchedule();
    QByteArray results;
};

void SheetToolTest::run_data()
{
    // In the arguments and the expected errors, {schedule}, {pdf} and {csv} stand for files in a
    // fresh folder, where {pdf} and {csv} hold an earlier file before the run.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("schedule");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // a regular expression for the whole of stderr
    QTest::addColumn<bool>("written");

    const QStringList both { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--csv"_s, u"{csv}"_s };
    const QString usage = u"\n用 orvelan-sheet --help 查看用法。\n"_s;

    QTest::newRow("a sound schedule writes the PDF and the table")
        << both << schedule << 0 << u"^$"_s << true;
    QTest::newRow("the options may come first and take their values after =")
        << QStringList { u"--csv={csv}"_s, u"--output={pdf}"_s, u"{schedule}"_s } << schedule << 0
        << u"^$"_s << true;
    QTest::newRow("unknown columns are listed once and the rest is written")
        << both << QByteArray("备注,W1,W2,N,K,D,n,单价\n屋面,1680,1643,4,20,0.04,1450,9\n") << 0
        << exactly(u"{schedule}:1: 未读取的列：备注，单价\n"_s) << true;
    QTest::newRow("unknown columns under a title row are listed on the header's line")
        << both << QByteArray("冷冻机房水泵表\n备注,W1,W2,N,K,D,n\n屋面,1680,1643,4,20,0.04,1450\n")
        << 0 << exactly(u"{schedule}:2: 未读取的列：备注\n"_s) << true;
    QTest::newRow("a repeated header row is skipped with a warning, and the rest is written")
        << both
        << QByteArray(
               "W1,W2,N,K,D,n\n1680,1643,4,20,0.04,1450\nW1,W2,N,K,D,n\n900,800,4,10,0.05,960\n")
        << 0 << exactly(u"{schedule}:3: 重复的表头行，已跳过\n"_s) << true;
    QByteArray manyColumns = "W1,W2,N,K,D,n";
    QByteArray cells = "1680,1643,4,20,0.04,1450";
    QStringList firstColumns;
    for (int column = 1; column <= 1'000'000; ++column) {
        manyColumns += ",c" + QByteArray::number(column);
        cells += ',';
        if (column <= 20)
            firstColumns << u"c%1"_s.arg(column);
    }
    QTest::newRow("a header of a million unknown columns lists the first twenty and counts them")
        << both << manyColumns + '\n' + cells + '\n'
        << 0
        << exactly(
               u"{schedule}:1: 未读取的列：%1…等共 1000000 列\n"_s.arg(firstColumns.join(u'，')))
        << true;
    QTest::newRow("values out of range or not numbers are no fault")
        << both << QByteArray("W1,W2,N,K,D,n\n-5,1643,0,abc,,1450\n") << 0 << u"^$"_s << true;
    QTest::newRow("a missing column writes nothing")
        << both << QByteArray("W1,W2,N,D,n\n1680,1643,4,0.04,1450\n") << 2
        << exactly(u"{schedule}:1: K: 缺少必需的列（表头写 K 或 刚度（K））\n"_s) << false;
    QTest::newRow("a short last row writes nothing, not even the rows before it")
        << both << schedule + "P-3,泵,900,800\r\n"
        << 2 << exactly(u"{schedule}:4: N: 此行只有 4 个字段，表头有 14 个\n"_s) << false;
    QTest::newRow("bytes of no known encoding write nothing")
        << both << schedule + "P-3,\xff\xfe\xff\r\n"
        << 2 << exactly(u"{schedule}:4: 无法识别的编码：既不是 UTF-8，也不是 GB18030/GBK\n"_s)
        << false;
    QTest::newRow("a schedule that is not there")
        << QStringList { u"{missing}"_s, u"-o"_s, u"{pdf}"_s } << QByteArray() << 66
        << u"^\\{missing\\}: 无法读取：.+\n$"_s << false;
    QTest::newRow("an output that cannot be created leaves the other one alone") << QStringList {
        u"{schedule}"_s, u"-o"_s, u"{nowhere}/sheet.pdf"_s, u"--csv"_s, u"{csv}"_s
    } << schedule << 73 << u"^\\{nowhere\\}/sheet.pdf: 无法写出：.+\n$"_s << false;

    const auto badCommand
        = [&](const char* name, const QStringList& arguments, const QString& why) {
              QTest::newRow(name) << arguments << schedule << 64
                                  << exactly(u"orvelan-sheet: "_s + why + usage) << false;
          };
    badCommand("no output", { u"{schedule}"_s },
        u"缺少输出：用 -o 给出 PDF 计算书，或用 --csv 给出结果表"_s);
    badCommand("no schedule", { u"-o"_s, u"{pdf}"_s }, u"缺少水泵表（CSV 文件）"_s);
    badCommand("two schedules", { u"{schedule}"_s, u"{schedule}"_s, u"-o"_s, u"{pdf}"_s },
        u"只能给一个水泵表，多出了 {schedule}"_s);
    badCommand("-o without a file", { u"{schedule}"_s, u"-o"_s }, u"-o 后面缺少文件名"_s);
    badCommand("-o twice", { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--output={pdf}"_s },
        u"--output={pdf} 只能给一次"_s);
    badCommand("an unknown option", { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--pages"_s },
        u"不认识的选项 --pages"_s);
}

void SheetToolTest::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, schedule);
    QFETCH(QString, errors);
    QFETCH(bool, written);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QHash<QString, QString> files { { u"{schedule}"_s, folder.filePath(u"水泵表.csv"_s) },
        { u"{pdf}"_s, folder.filePath(u"计算书.pdf"_s) },
        { u"{csv}"_s, folder.filePath(u"结果.csv"_s) },
        { u"{missing}"_s, folder.filePath(u"没有的表.csv"_s) },
        { u"{nowhere}"_s, folder.filePath(u"没有的文件夹"_s) } };
    write(files[u"{schedule}"_s], schedule);
    write(files[u"{pdf}"_s], earlier);
    write(files[u"{csv}"_s], earlier);
    auto substituted = [&files](QString text) {
        for (auto file = files.begin(); file != files.end(); ++file)
            text.replace(file.key(), file.value());
        return text;
    };
    for (QString& argument : arguments)
        argument = substituted(argument);
    for (auto file = files.begin(); file != files.end(); ++file)
        errors.replace(
            QRegularExpression::escape(file.key()), QRegularExpression::escape(file.value()));

    const Run run = runTool(arguments);
    QTEST(run.exitCode, "exitCode");
    QVERIFY2(QRegularExpression(errors).match(run.errors).hasMatch(), qUtf8Printable(run.errors));

    const QByteArray pdf = contents(files[u"{pdf}"_s]);
    const QByteArray csv = contents(files[u"{csv}"_s]);
    if (written) {
        QVERIFY2(pdf.startsWith("%PDF-"), pdf.left(40).constData());
        QVERIFY2(pdf.trimmed().endsWith("%%EOF"), "the PDF is not complete");
        QVERIFY2(csv.startsWith("\xEF\xBB\xBF"), csv.left(40).constData());
    } else {
        QCOMPARE(pdf, earlier);
        QCOMPARE(csv, earlier);
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3); // no temporary file left
}

// The results table of the schedule above, made once for the rows of the tests that read it.
QByteArray SheetToolTest::resultsOfSchedule()
{
    if (!results.isEmpty())
        return results;
    QTemporaryDir folder;
    const QString input = folder.filePath(u"schedule.csv"_s);
    const QString output = folder.filePath(u"results.csv"_s);
    write(input, schedule);
    if (runTool({ input, u"--csv"_s, output }).exitCode == 0)
        results = contents(output);
    return results;
}

void SheetToolTest::resultsTable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("cell");

    QTest::newRow("the tag") << 0 << u"设备编号"_s << u"P-1"_s;
    QTest::newRow("a name with a comma, back whole")
        << 0 << u"设备名称"_s << u"冷冻水泵, 一用一备"_s;
    QTest::newRow("an input as the calculation read it")
        << 1 << u"水泵工作重量（W1）"_s << u"1680"_s;
    QTest::newRow("the damping ratio") << 0 << u"阻尼比（D）"_s << u"0.04"_s;
    QTest::newRow("the spring model") << 0 << u"弹簧选型型号（A）"_s << u"ZT-1000"_s;
    QTest::newRow("a blank spring rating stays blank") << 1 << u"额定工作荷载（Wo）"_s << QString();
    QTest::newRow("a fixed-speed pump has no lowest speed")
        << 0 << u"设备最低转速（n_min）"_s << QString();
    QTest::newRow("the lowest speed") << 1 << u"设备最低转速（n_min）"_s << u"960"_s;
    QTest::newRow("the total weight") << 0 << u"总重量（W0）"_s << u"3323"_s;
    QTest::newRow("the load per spring") << 0 << u"每个弹簧工作荷载（W）"_s << u"830.75"_s;
    QTest::newRow("the load per spring on three springs")
        << 1 << u"每个弹簧工作荷载（W）"_s << u"1107.66666666667"_s;
    QTest::newRow("the deflection") << 0 << u"弹簧压缩深度（δ）"_s << u"41.5375"_s;
    QTest::newRow("the disturbing frequency to 15 digits")
        << 0 << u"振动源干扰频率（f）"_s << u"24.1666666666667"_s;
    QTest::newRow("the natural frequency")
        << 0 << u"减振器固有频率（fo）"_s << u"2.44586913698231"_s;
    QTest::newRow("the frequency ratio") << 0 << u"频率比（λ）"_s << u"9.88060493558672"_s;
    QTest::newRow("the isolation efficiency") << 0 << u"隔振效率（T）"_s << u"98.6808596946907"_s;
    QTest::newRow("no results at a lowest speed for a fixed-speed pump")
        << 0 << u"最低转速时频率比（λ）"_s << QString();
    QTest::newRow("the frequency ratio at the lowest speed, on three springs")
        << 1 << u"最低转速时频率比（λ）"_s << u"7.5536374104064"_s;
    QTest::newRow("a load within the rating holds")
        << 0 << u"荷载不超过额定工作荷载"_s << u"满足"_s;
    QTest::newRow("a blank rating cannot be checked")
        << 1 << u"荷载不超过额定工作荷载"_s << u"无法校核"_s;
    QTest::newRow("three springs are not in pairs") << 1 << u"支承成对布置"_s << u"不满足"_s;
    QTest::newRow("no lowest-speed check for a fixed-speed pump")
        << 0 << u"最低转速下仍隔振"_s << QString();
    QTest::newRow("the lowest speed still isolates") << 1 << u"最低转速下仍隔振"_s << u"满足"_s;
    QTest::newRow("advice not followed is marked as advice")
        << 0 << u"结论"_s << u"不满足（建议）"_s;
    QTest::newRow("a failed requirement outweighs one that cannot be checked")
        << 1 << u"结论"_s << u"不满足"_s;
}

// The expected figures agree with the reference figures of the calculation's own test to ten
// digits; here they are as the window writes them, 15 significant digits.
void SheetToolTest::resultsTable()
{
    QFETCH(int, row);
    QFETCH(QString, header);
    QFETCH(QString, cell);

    const QByteArray bytes = resultsOfSchedule();
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no byte order mark");
    QVERIFY2(bytes.endsWith("\r\n") && !bytes.contains("\r\r"), "lines do not end in CRLF");
    const auto table = tableOf(bytes);
    QCOMPARE(table.size(), 2);
    QVERIFY2(table[row].contains(header), qUtf8Printable(u"no column "_s + header));
    QCOMPARE(table[row].value(header), cell);
}

void SheetToolTest::resultsTableReadsBackAsASchedule()
{
    const auto read = readSchedule(resultsOfSchedule(), u"results.csv"_s);
    const auto* fault = std::get_if<ScheduleError>(&read);
    QVERIFY2(!fault, qUtf8Printable(fault ? fault->text() : QString()));
    const Schedule& results = std::get<Schedule>(read);
    QCOMPARE(results.rowCount(), 2);
    QCOMPARE(results.row(1).identification.tag, u"P-2"_s);
    QCOMPARE(results.row(1).W1.value, 1680.0);
    QCOMPARE(results.row(1).nMin.value, 960.0);
}

void SheetToolTest::exampleSchedules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QStringList>("texts"); // some of what the PDF's text layer reads back

    QTest::newRow("the GB18030 schedule with captions as headers")
        << u"schedule-gb18030.csv"_s << 20 << u"{file}:1: 未读取的列：备注\n"_s
        << QStringList { u"隔振计算汇总表"_s, u"CHWP-01"_s, u"地源侧循环泵（变频）"_s,
               u"潜污泵（试算）"_s, u"隔振效率"_s, u"最低转速下仍隔振"_s,
               u"第 21 页 / 共 21 页"_s };
    QTest::newRow("the UTF-8 schedule with symbols as headers")
        << u"schedule-example.csv"_s << 6 << QString()
        << QStringList { u"隔振计算汇总表"_s, u"PHWP-01"_s, u"一次热水泵"_s,
               u"W0 = W1 + W2 = 1680 + 1643 = 3323.0 kg"_s, u"第 7 页 / 共 7 页"_s };
}

// The examples in the documentation, as a user would first try them.
void SheetToolTest::exampleSchedules()
{
    QFETCH(QString, file);
    QFETCH(QString, errors);
    QFETCH(QStringList, texts);

    const QString schedule = QStringLiteral(ORVELAN_DOCS) + u'/' + file;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"sheet.pdf"_s);
    const QString csv = folder.filePath(u"results.csv"_s);
    const Run run = runTool({ schedule, u"-o"_s, pdf, u"--csv"_s, csv });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QString(errors).replace(u"{file}"_s, schedule));
    QTEST(static_cast<int>(tableOf(contents(csv)).size()), "rows");

    QVERIFY(contents(pdf).startsWith("%PDF-"));
#ifdef Q_OS_LINUX // where poppler-utils reads it back
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, { pdf, u"-"_s });
    QVERIFY2(pdftotext.waitForFinished(60'000) && pdftotext.exitCode() == 0,
        "pdftotext (Debian's poppler-utils) did not run");
    // Compared without white space: how the text layer spaces its words is the sheet's concern,
    // which characters it holds is this test's.
    const auto squeezed = [](QString text) { return text.remove(QRegularExpression(u"\\s"_s)); };
    const QString text = squeezed(QString::fromUtf8(pdftotext.readAllStandardOutput()));
    for (const QString& expected : texts)
        QVERIFY2(text.contains(squeezed(expected)), qUtf8Printable(expected));
#endif
}

void SheetToolTest::help()
{
    const Run run = runTool({ u"--help"_s });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QString());
    const QString text = QString::fromUtf8(run.output);
    for (const QString& part : { u"用法：orvelan-sheet 水泵表.csv -o 计算书.pdf [--csv 结果.csv]"_s,
             u"W1 水泵工作重量（W1）"_s, u"n 设备转速（n）"_s, u"δmax 最大工作变形量（δmax）"_s,
             u"n_min 设备最低转速（n_min）"_s, u"设备编号"_s, u"文件:行: 列: 原因"_s,
             u"2 水泵表有误；64 命令行有误"_s, u"可带本身的单位"_s, u"重复的表头"_s })
        QVERIFY2(text.contains(part), qUtf8Printable(part));
}

QTEST_GUILESS_MAIN(SheetToolTest)
#include "test_sheet_tool.moc"
