// orvelan-sheet run as a user runs it: a schedule file in, the PDF and the results table out, and
// on any fault an error line, an exit status and no file touched.

#include "model/checks.h"
#include "model/numbers.h"
#include "schedule/schedule_reader.h"
#include "sheet/calculation_sheet.h"
#include "tables/csv_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#ifndef Q_OS_WIN
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The results table heads the verdict of a check with its title, as the table of checks words it.
QString titleOf(CheckId id)
{
    // Headers in the expected tables are looked up by check id, so a reworded title changes the
    // tool and these tests together. What a test pins is which check a column belongs to, not the
    // wording of its title.
    return checkTitle(checkRow(id));
}

// kindOf() knows an untouched file by equality with these bytes. They have to stay non-empty and
// different from the "(missing)" marker of contents(), since both of those cases are tested before
// this one.
const QByteArray earlier = "an earlier file that a failed run must leave alone";

const QByteArray schedule = "设备编号,设备名称,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,n_min\r\n"
                            "P-1,\"冷冻水泵, 一用一备\",1680,1643,4,20,0.04,1450,ZT-1000,900,1350,"
                            "50,291,\r\n"
                            "P-2,冷却水泵,１６８０,1643,3,20,0.04,1450,,,1350,60,291,960\r\n";

// A schedule that leaves springs to a catalogue: S-1 names none (chosen), S-2 and S-3 name one of
// its models (completed, S-3 keeping its own K), S-4 one it lacks (as given), S-5 asks for more
// than any model gives at its lowest speed (chosen, none qualifying).
const QByteArray catalogueSchedule = "设备编号,W1,W2,N,K,D,n,A,Wo,H_s,n_min,T_req\r\n"
                                     "S-1,1680,1643,4,,0.04,1450,,,,,\r\n"
                                     "S-2,1680,1643,4,,0.04,1450,M-20,,,,\r\n"
                                     "S-3,1680,1643,4,19,0.04,1450,M-20,,,,\r\n"
                                     "S-4,1680,1643,4,20,0.04,1450,ZT-9,1000,,,\r\n"
                                     "S-5,1680,1643,4,,0.04,1450,,,,960,99.9\r\n";
// Both models carry W = 830.75 kg; M-10 is the less oversized.
const QByteArray catalogue = "型号,Wo,Ws,K,δmax,H,H_s,系列\r\n"
                             "M-10,900,1215,18,60,200,80,M\r\n"
                             "M-20,1000,1350,20,60,210,85,M\r\n";

// What one run left behind. The standard error is decoded text with LF line ends, ready for
// comparison, while the standard output stays raw bytes because it may be a PDF or a table whose
// line ends are themselves under test.
struct Run {
    // The tool's own exit status, or -1 when it crashed, could not be started or did not end in
    // time. No row expects -1, so each of these fails the comparison of exit codes.
    int exitCode;
    QString errors;
    QByteArray output;
};

// Runs the tool, or a copy of it given as program; prepare sets up the process before it starts
// (its environment, where its standard output goes).
Run runTool(const QStringList& arguments, const std::function<void(QProcess&)>& prepare = {},
    const QString& program = QStringLiteral(ORVELAN_SHEET))
{
    QProcess process;
    // The environment and the redirection of standard output are taken over when the process
    // starts, so a change made after start() would have no effect on the run.
    if (prepare)
        prepare(process);
    process.start(program, arguments);
    // False both for a tool still running after two minutes and for one that could not be started.
    // The QProcess going out of scope kills a process that is still running, so a hung tool does
    // not outlive its test.
    if (!process.waitForFinished(120'000))
        return { -1, u"did not finish"_s, {} };
    // On Windows the C runtime ends the lines of a text stream with CR LF; the lines are the same.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardError()).replace(u"\r\n"_s, u"\n"_s),
        process.readAllStandardOutput() };
}

// A file that cannot be opened reads as "(missing)", which keeps it apart from an empty file.
// Comparing the result with the earlier bytes then fails for a deleted file, and kindOf() turns
// the marker into a word of its own.
QByteArray contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The file is closed, and with that flushed, when the function returns, so the tool started
// afterwards sees all the bytes. A check failing in here is recorded by QTest but returns from
// this helper alone; the calling test goes on.
void write(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Escaping also covers the braces of the placeholders: {pdf} becomes \{pdf\} in the pattern. The
// tests therefore look for the escaped placeholder when they put in a path, and escape the path
// too, so that its dots match as dots.
QString exactly(const QString& text)
{
    return u'^' + QRegularExpression::escape(text) + u'$';
}

// The cells of a results table by header, one map per row.
QList<QHash<QString, QString>> tableOf(const QByteArray& bytes)
{
    // Skips the three bytes of the UTF-8 byte order mark. sliced() requires that they are there,
    // so callers check for the mark, or know that the run succeeded, before they come here.
    const QString text = QString::fromUtf8(bytes.sliced(3));
    CsvCursor cursor(text, u',');
    // std::get throws when the cursor yields something other than a record, so a table that is not
    // well-formed CSV ends the test with an exception and does not pass as a shorter table.
    const QList<QString> headers = std::get<CsvRecord>(cursor.next()).fields;
    QList<QHash<QString, QString>> rows;
    while (!cursor.atEnd()) {
        const QList<QString> fields = std::get<CsvRecord>(cursor.next()).fields;
        QHash<QString, QString> row;
        // A row shorter than the header leaves its last headers out of the map, and fields beyond
        // the header are dropped. Tests therefore ask contains(header) or pass a default to
        // value(), which tells a missing cell from a blank one.
        for (qsizetype i = 0; i < headers.size() && i < fields.size(); ++i)
            row.insert(headers[i], fields[i]);
        rows << row;
    }
    return rows;
}

// The schedule of the output tests: enough rows for a PDF larger than a pipe holds, so that a
// reader that goes away is found by the writes after it.
constexpr int manyRowCount = 12;

// The rows differ in their tags alone, P-1 to P-12. outputs() gives the same manyRowCount to
// kindOf(), so a table counts as whole with exactly twelve rows under its header.
QByteArray manyRows()
{
    QByteArray bytes = "设备编号,W1,W2,N,K,D,n\r\n";
    for (int row = 1; row <= manyRowCount; ++row)
        bytes += "P-" + QByteArray::number(row) + ",1680,1643,4,20,0.04,1450\r\n";
    return bytes;
}

// A PDF that got through whole: its end is there, and its cross-reference table is where the file
// says it is, which a byte added or lost on the way (a CR of a text-mode stream) would move.
bool isWholePdf(const QByteArray& bytes)
{
    // The two ends are looked at first, which turns away a file cut off anywhere before its last
    // line. trimmed() allows for a line end after the %%EOF marker.
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        return false;
    // The last occurrence counts: a PDF is read from its end, and the same word could also turn up
    // earlier among the bytes of a stream.
    const qsizetype at = bytes.lastIndexOf("startxref");
    if (at < 0)
        return false;
    // The 9 is the length of "startxref"; the number stands on the line after it. value(0) and
    // toLongLong() give an empty text and 0 where there is no number, and the test for offset > 0
    // below rejects that.
    const qsizetype offset
        = bytes.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
    // Say the file gives 1000 and thirty line ends before the table each gained a CR: the table is
    // then at 1030, and the four bytes at 1000 are something else. An offset past the end yields
    // no bytes and fails too. The check is for a plain table; a PDF with a cross-reference stream
    // has an object at that place and would not pass.
    return offset > 0 && bytes.mid(offset, 4) == "xref";
}

// A results table that got through whole: its byte order mark, its CR LF line ends untouched and a
// line for every row of the schedule.
bool isWholeTable(const QByteArray& bytes, int rows)
{
    // The order of the conditions matters: tableOf() cuts off three bytes unasked, so the byte
    // order mark has to be confirmed before it is called. A CR LF that went through a text-mode
    // stream becomes CR CR LF, which the search for two CRs finds. The row count leaves out the
    // header.
    return bytes.startsWith("\xEF\xBB\xBF") && bytes.endsWith("\r\n") && !bytes.contains("\r\r")
        && tableOf(bytes).size() == rows;
}

// What a place holds after a run, in a word.
QString kindOf(const QByteArray& bytes, const QByteArray& schedule, int rows)
{
    // The tests run from the special to the general, and the first that fits gives the word. The
    // parameter hides the schedule at the top of the namespace: the caller passes the bytes it put
    // into its own folder.
    if (bytes == "(missing)")
        return u"missing"_s;
    // Has to come before the test for a part of a PDF, because "%PDF-" also starts with the empty
    // text and an empty file would be called a partial one.
    if (bytes.isEmpty())
        return u"empty"_s;
    if (bytes == earlier)
        return u"earlier"_s;
    if (bytes == schedule)
        return u"schedule"_s;
    if (isWholePdf(bytes))
        return u"pdf"_s;
    if (isWholeTable(bytes, rows))
        return u"table"_s;
    // Looks both ways round, for fewer bytes than the signature and for more. The reader that
    // leaves after one byte holds "%", which begins "%PDF-", so it is reported as part of a PDF.
    if (QByteArray("%PDF-").startsWith(bytes) || bytes.startsWith("%PDF-"))
        return u"part of a pdf"_s;
    return u"other"_s;
}

#ifndef Q_OS_WIN
// A FIFO's reader in a thread of its own: one that reads it all, as `cat` would, or one that reads
// a byte and goes away. It holds the FIFO open from the start, so that the tool's open finds a
// reader at once, and a tool that never opens it, or puts a file in its place, hangs nothing; the
// tool does not inherit it, or it would be a reader of its own output.
class FifoReader {
public:
    // Without O_NONBLOCK, opening a FIFO for reading waits for a writer, and the test would hang
    // here before it ever started the tool. If the open fails the descriptor is -1, the loop in
    // read() is not entered, and finish() returns no bytes.
    FifoReader(const QString& path, bool readsAll)
        : descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
        , thread([this, readsAll] { read(readsAll); })
    {
    }
    // A std::thread destroyed while joinable terminates the program. The destructor therefore
    // joins as well, for the case that a failed check returns from the test before it has called
    // finish().
    ~FifoReader() { finish(); }
    // The thread works on the members of this very object through its address, so the object may
    // be neither copied nor moved; its owner keeps it behind a pointer.
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // What was read, once the tool has ended.
    QByteArray finish()
    {
        // The flag is raised before the join, or a reader that never saw a writer would poll
        // without end and the join would wait for it. After the join the bytes belong to the
        // caller alone and need no lock. A second call finds nothing to join and returns the same
        // bytes. Calling it while the tool still runs could cut the data short at the first quiet
        // moment.
        toolEnded = true;
        if (thread.joinable())
            thread.join();
        return bytes;
    }

private:
    // Runs on the reader's thread until the writer is done, until one byte has been taken if that
    // is all it should read, or until the tool has ended without leaving anything. The descriptor
    // is closed here and nowhere else.
    void read(bool readsAll)
    {
        char buffer[65536];
        while (descriptor >= 0) {
            // Until a writer has come and gone, a FIFO reports neither data nor its end.
            pollfd ready { descriptor, POLLIN, 0 };
            // The flag is read before the poll, not after it. If the tool had already ended and
            // the poll still finds nothing, nothing is left to come. Read the other way round, the
            // tool could write and exit between the timeout and the look at the flag, and its last
            // bytes would be lost.
            const bool ended = toolEnded;
            // The 20 ms limit is what lets the loop notice the flag when no writer ever opens the
            // FIFO. A timeout or an interrupted poll simply leads to another round while the tool
            // is running.
            if (::poll(&ready, 1, 20) <= 0) {
                if (ended)
                    break;
                continue;
            }
            // Asking for one byte leaves the rest of the output in the pipe, so the tool is in the
            // middle of its PDF when this reader leaves.
            const ssize_t got = ::read(descriptor, buffer, readsAll ? sizeof buffer : 1);
            if (got > 0)
                bytes.append(buffer, got);
            // Zero bytes means that the last writer has closed its end. EAGAIN means there was
            // nothing to read after all, and the loop polls again; another error ends it. The last
            // condition is the reader that goes away after its first byte.
            if (got == 0 || (got < 0 && errno != EAGAIN) || (got > 0 && !readsAll))
                break;
        }
        // For the reader that leaves early this close is the event under test: it takes away the
        // FIFO's last reader, and the tool's next write to it fails as a broken pipe.
        if (descriptor >= 0)
            ::close(descriptor);
    }

    // Set before the thread starts and not changed afterwards.
    int descriptor;
    // Filled by the reader's thread; other code may look at it once finish() has joined that
    // thread.
    QByteArray bytes;
    // Written by the test's thread and read by the reader's while both run, hence atomic.
    std::atomic<bool> toolEnded { false };
    std::thread thread; // last, so that it starts once the rest is there
};

// stat() follows symbolic links, so the answer is about what the path leads to. False for a path
// that is gone and for a regular file, which is what a tool that replaced the device by a file
// would leave.
bool isCharacterDevice(const QString& path)
{
    // The word struct is needed, since the function stat hides the type of the same name.
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

// A device like /dev/null (1, 3) or /dev/full (1, 7) in the test's folder where the test may make
// one (as root), so that a tool that replaced a device would replace that one and not the
// system's; else the system's own, which a user who may not make devices may not replace either.
QString deviceLike(const QTemporaryDir& folder, const QString& name, unsigned minor)
{
    // The path returned may lie outside the test's folder, as /dev/null does, so callers may not
    // take it for a file name within the folder.
    const QString path = folder.filePath(name);
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0) {
        // mknod can succeed on a file system mounted nodev while opening the device is still
        // refused. Opening it once shows that here and not in the middle of a test; the unusable
        // node is removed again, so that it does not stay in the folder.
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        if (descriptor >= 0) {
            ::close(descriptor);
            return path;
        }
        ::unlink(QFile::encodeName(path).constData()); // a file system mounted nodev
    }
    return u"/dev/"_s + name;
}
#endif

} // namespace

// QTest calls the private slots as tests. A slot with a partner named _data runs once for each row
// the partner adds, with the columns fetched by name. All of this happens on one object, which is
// why tables that are costly to make can be kept in members from one row to the next.
class SheetToolTest : public QObject {
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void resultsTable_data();
    void resultsTable();
    void resultsTableReadsBackAsASchedule();
    void laterChecksComeLast();
    void textCellsThatLookLikeFormulasAreWrittenAsText_data();
    void textCellsThatLookLikeFormulasAreWrittenAsText();
    void unitsOfTheFileInTheResults_data();
    void unitsOfTheFileInTheResults();
    void exampleSchedules_data();
    void exampleSchedules();
    void withACatalogue_data();
    void withACatalogue();
    void catalogueResults_data();
    void catalogueResults();
    void theExampleScheduleWithTheExampleCatalogue();
    void help();
    void outputs_data();
    void outputs();
    void platform_data();
    void platform();
    void progress_data();
    void progress();
    void aLayoutGivesTheLoadsSupportBySupport_data();
    void aLayoutGivesTheLoadsSupportBySupport();
    void theRigidBodysModes_data();
    void theRigidBodysModes();
    void blankRigidBodyColumnsChangeNothing();

private:
    // Declared outside the slots, so that QTest does not take it for a test.
    QByteArray resultsOfSchedule();
    // Empty means that the tool has not been run for it yet, or that the run failed; the same goes
    // for the tables below. They are filled on first use, so a single row can be run on its own.
    QByteArray results;
    QByteArray catalogueResultsTable;
    QByteArray formulaResultsTable;
    // The results table and the PDF's text (without white space) of the modes' schedule.
    QByteArray modesResultsTable;
    QString modesText;
};

// Rows for what the tool makes of a schedule and a command line. In the statuses expected here, 0
// goes with written outputs even if there are warnings, 2 with a fault in the schedule's content,
// 64 with a bad command line, 66 with an input that cannot be read and 73 with an output that
// cannot be written.
void SheetToolTest::run_data()
{
    // In the arguments and the expected errors, {schedule}, {pdf} and {csv} stand for files in a
    // fresh folder, where {pdf} and {csv} hold an earlier file before the run.
    QTest::addColumn<QStringList>("arguments");
    // The bytes of the schedule file. Rows that name another input leave it blank, and an empty
    // schedule file is then created but not used.
    QTest::addColumn<QByteArray>("schedule");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // a regular expression for the whole of stderr
    // True when both outputs must have been replaced by complete new ones, false when both must
    // still hold the earlier bytes. There is no state in between: a run may not write one of them
    // and fail on the other.
    QTest::addColumn<bool>("written");

    const QStringList both { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--csv"_s, u"{csv}"_s };
    // The closing line of each command-line error. It begins with a line end because it follows
    // straight on the reason in the same pattern.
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
    // A negative weight, no springs and a blank damping ratio pass without a word, since judging
    // values is the calculation's work. Only the cell "abc" cannot be read as a number at all, and
    // it gets a message.
    QTest::newRow(
        "values out of range or not numbers are no fault, and a cell that is no number is named")
        << both << QByteArray("W1,W2,N,K,D,n\n-5,1643,0,abc,,1450\n") << 0
        << exactly(u"{schedule}:2: K: 不是数字：“abc”\n"_s) << true;
    // "1.680,5" has its separators the wrong way round for a thousands separator, and "inf" is
    // refused although common number parsers accept it. The column is named as the file's header
    // spells it, 刚度（K）, not by the bare symbol.
    QTest::newRow("each cell that is no number is named once, under its header as written")
        << both
        << QByteArray("W1,W2,N,刚度（K）,D,n,Wo\n\"1.680,5\",1643,4,inf,0.04,1450,\n"
                      "1680,1643,4,20,0.04,1450,一千\n")
        << 0
        << exactly(
               u"{schedule}:2: W1: 不是数字：“1.680,5”\n{schedule}:2: 刚度（K）: 不是数字：“inf”\n"
               u"{schedule}:3: Wo: 不是数字：“一千”\n"_s)
        << true;
    QTest::newRow("numbers as a spreadsheet writes them are numbers, and not named")
        << both << QByteArray("W1,W2,N,K,D,n,T_req\n\"1,680\",1643,4,20,0.04,1450,95%\n") << 0
        << u"^$"_s << true;
    QTest::newRow("a header in a unit that is none of its quantity's writes nothing")
        << both << QByteArray("W1,W2,N,K (Hz),D,n\n1680,1643,4,20,0.04,1450\n") << 2
        << exactly(u"{schedule}:1: K (Hz): 单位“Hz”不是刚度 K 的单位（可写 kg/mm、N/mm、kN/m、"
                   u"kg/cm）\n"_s)
        << false;
    QTest::newRow("so does a unit row's unit that is none of its column's")
        << both << QByteArray("W1,W2,N,K,D,n\nkg,kg,只,kg/mm,,Hz\n1680,1643,4,20,0.04,1450\n") << 2
        << exactly(u"{schedule}:2: n: 单位“Hz”不是设备转速 n 的单位（可写 rpm、RPM、r/min、转/分、"
                   u"转/分钟、转/min）\n"_s)
        << false;
    QTest::newRow("a row of totals is skipped with a warning, and the rest is written")
        << both
        << QByteArray("设备编号,W1,W2,N,K,D,n\nP-1,1680,1643,4,20,0.04,1450\n"
                      "合计,1680,1643,4,,,\n")
        << 0 << exactly(u"{schedule}:3: “合计”行不是水泵，已跳过\n"_s) << true;
    QByteArray unreadableRows = "W1,W2,N,K,D,n\n";
    QString unreadableLines;
    for (int row = 0; row < 25; ++row) {
        unreadableRows += "1680,1643,4,abc,0.04,1450\n";
        if (row < 20)
            unreadableLines += u"{schedule}:%1: K: 不是数字：“abc”\n"_s.arg(row + 2);
    }
    QTest::newRow("the cells that are no number are named up to twenty, then counted")
        << both << unreadableRows << 0
        << exactly(
               unreadableLines + u"{schedule}: 不是数字的单元格共 25 个，以上只列出前 20 个\n"_s)
        << true;
    QTest::newRow("a repeated header row is skipped with a warning, and the rest is written")
        << both
        << QByteArray(
               "W1,W2,N,K,D,n\n1680,1643,4,20,0.04,1450\nW1,W2,N,K,D,n\n900,800,4,10,0.05,960\n")
        << 0 << exactly(u"{schedule}:3: 重复的表头行，已跳过\n"_s) << true;
    // Each added column also adds a comma to the data row, so header and row both have 1,000,006
    // fields. Without the commas the row would be refused as too short and the listing of unknown
    // columns would not be reached.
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
    QTest::newRow("a missing column writes nothing")
        << both << QByteArray("W1,W2,N,D,n\n1680,1643,4,0.04,1450\n") << 2
        << exactly(u"{schedule}:1: K: 缺少必需的列（表头写 K 或 刚度（K））\n"_s) << false;
    // The row has four fields, 设备编号 to W2, so N, the fifth header, is the first one left without a
    // cell and is the column named. The two sound rows before it must not lead to any output.
    QTest::newRow("a short last row writes nothing, not even the rows before it")
        << both << schedule + "P-3,泵,900,800\r\n"
        << 2 << exactly(u"{schedule}:4: N: 此行只有 4 个字段，表头有 14 个\n"_s) << false;
    // The bytes FF FE FF are valid neither as UTF-8 nor as GB18030. The appended row is the fourth
    // line, and the message names that line.
    QTest::newRow("bytes of no known encoding write nothing")
        << both << schedule + "P-3,\xff\xfe\xff\r\n"
        << 2 << exactly(u"{schedule}:4: 无法识别的编码：既不是 UTF-8，也不是 GB18030/GBK\n"_s)
        << false;
    // Builds 1001 points along the x axis, "0,0;10,0;20,0" and so on, with a semicolon between
    // points and none at the end.
    QByteArray points;
    for (int point = 0; point < 1001; ++point)
        points += (point > 0 ? ";" : "") + QByteArray::number(point * 10) + ",0";
    // N is 1001 as well, so the count of points agrees with the count of springs and the limit of
    // 1000 is the one thing wrong. The sound row before it shows that the fault is placed on its
    // own line, 3.
    QTest::newRow("a 支座坐标 of more supports than a sheet lists writes nothing")
        << both
        << "W1,W2,N,K,D,n,x1,y1,支座坐标\n1680,1643,4,20,0.04,1450,0,0,\"0,0;1,0;1,1;0,1\"\n"
           "1680,1643,1001,20,0.04,1450,0,0,\""
            + points + "\"\n"
        << 2 << exactly(u"{schedule}:3: 支座坐标: 列出 1001 个支座，计算书最多列出 1000 个\n"_s)
        << false;
    // Cutting at the last semicolon drops the last point and leaves 1000, the largest count
    // allowed, so the two rows stand on either side of the limit.
    QTest::newRow("a 支座坐标 of as many supports as a sheet lists is written")
        << both
        << "W1,W2,N,K,D,n,x1,y1,支座坐标\n1680,1643,1000,20,0.04,1450,0,0,\""
            + points.left(points.lastIndexOf(';')) + "\"\n"
        << 0 << u"^$"_s << true;
    // Qt would look for each character in every face it knows, at every size, and say so on
    // stderr for each face that lacks the script; a character no face has is drawn as □.
    const QByteArray scripts = "ਗⰀกაሀᎠᚁកᠠཀമతதবदԱאعܐ";
    QTest::newRow("a name in nineteen scripts is drawn without a word")
        << both
        << "设备编号,设备名称,W1,W2,N,K,D,n,A\nP-1," + scripts + ",1680,1643,4,20,0.04,1450,"
            + scripts + "\n"
        << 0 << u"^$"_s << true;
    QTest::newRow("a schedule that is not there")
        << QStringList { u"{missing}"_s, u"-o"_s, u"{pdf}"_s } << QByteArray() << 66
        << exactly(u"{missing}: 无法读取：文件不存在\n"_s) << false;
    // {large} is created by run() when the arguments mention it, one byte over 256 MiB.
    QTest::newRow("a schedule larger than any a spreadsheet saves is refused unread")
        << QStringList { u"{large}"_s, u"-o"_s, u"{pdf}"_s } << QByteArray() << 66
        << exactly(u"{large}: 无法读取：超过可读取的上限 256 MiB\n"_s) << false;
#ifndef Q_OS_WIN
    // The device reports no size to judge by, so the bound has to hold while reading. A tool that
    // relied on the file's size would read on until its memory ran out.
    QTest::newRow("a schedule that never ends is refused at the bound")
        << QStringList { u"/dev/zero"_s, u"-o"_s, u"{pdf}"_s } << QByteArray() << 66
        << exactly(u"/dev/zero: 无法读取：超过可读取的上限 256 MiB\n"_s) << false;
#endif
    // The table's own path could be written without trouble. It must stay as it was because the
    // outputs of one run succeed or fail together.
    QTest::newRow("an output that cannot be created leaves the other one alone")
        << QStringList { u"{schedule}"_s, u"-o"_s, u"{nowhere}/sheet.pdf"_s, u"--csv"_s,
               u"{csv}"_s }
        << schedule << 73 << exactly(u"{nowhere}/sheet.pdf: 无法写出：文件夹不存在\n"_s) << false;

    // Adds a row for a command line that is refused: status 64, the reason after the program's
    // name, the hint about --help, and both earlier files intact. The schedule is a sound one, so
    // that the command line is the only possible cause.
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
    // The two spellings of the option count as one, and the message quotes the second as it was
    // typed, with its value.
    badCommand("-o twice", { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--output={pdf}"_s },
        u"--output={pdf} 只能给一次"_s);
    badCommand("an unknown option", { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--pages"_s },
        u"不认识的选项 --pages"_s);
    // The two rows on the thread count take a text that is no number and 0, the first number below
    // the range of 1 to 256. Each message names the option in the spelling used, --jobs or -j.
    badCommand("--jobs that is no count", { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--jobs=x"_s },
        u"--jobs 应是 1 到 256 之间的整数，不是“x”"_s);
    badCommand("-j of no threads", { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"-j"_s, u"0"_s },
        u"-j 应是 1 到 256 之间的整数，不是“0”"_s);
}

// Lays out a fresh folder, puts its paths in place of the placeholders, runs the tool once, and
// then checks status, messages and both outputs, in that order.
void SheetToolTest::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, schedule);
    QFETCH(QString, errors);
    QFETCH(bool, written);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The Chinese file names are part of the test: they go through the command line, the file
    // system and the error messages and have to come back unchanged.
    const QHash<QString, QString> files { { u"{schedule}"_s, folder.filePath(u"水泵表.csv"_s) },
        { u"{pdf}"_s, folder.filePath(u"计算书.pdf"_s) },
        { u"{csv}"_s, folder.filePath(u"结果.csv"_s) },
        { u"{missing}"_s, folder.filePath(u"没有的表.csv"_s) },
        { u"{nowhere}"_s, folder.filePath(u"没有的文件夹"_s) },
        { u"{large}"_s, folder.filePath(u"大表.csv"_s) } };
    // The schedule and the two earlier outputs are the three files the folder holds, with {large}
    // as a fourth where it is used. The count of files at the end of the test rests on this, so a
    // file added here has to be counted there.
    write(files[u"{schedule}"_s], schedule);
    // A byte more than the bound, without the bytes: a file with a hole where the system has them.
    if (arguments.contains(u"{large}"_s)) {
        // The arguments still hold their placeholders at this point, so the search has to come
        // before they are replaced. Growing the empty file to 268,435,457 bytes is enough, as the
        // tool should refuse it for its size.
        QFile large(files[u"{large}"_s]);
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize((qint64(256) << 20) + 1));
    }
    write(files[u"{pdf}"_s], earlier);
    write(files[u"{csv}"_s], earlier);
    // Works on a copy of the text and finds placeholders inside an argument too, as in --csv={csv}
    // or {nowhere}/sheet.pdf. The order of the hash does not matter, since no placeholder is part
    // of another.
    auto substituted = [&files](QString text) {
        for (auto file = files.begin(); file != files.end(); ++file)
            text.replace(file.key(), file.value());
        return text;
    };
    for (QString& argument : arguments)
        argument = substituted(argument);
    // The patterns went through escape(), so the placeholders are looked for in their escaped form
    // and replaced by escaped paths. Rows written as plain patterns, such as ^$, contain none and
    // stay as they are.
    for (auto file = files.begin(); file != files.end(); ++file)
        errors.replace(
            QRegularExpression::escape(file.key()), QRegularExpression::escape(file.value()));

    const Run run = runTool(arguments);
    QTEST(run.exitCode, "exitCode");
    QVERIFY2(QRegularExpression(errors).match(run.errors).hasMatch(), qUtf8Printable(run.errors));

    const QByteArray pdf = contents(files[u"{pdf}"_s]);
    const QByteArray csv = contents(files[u"{csv}"_s]);
    // A written PDF has to show both its beginning and its end marker, so a file cut short fails.
    // The table is only known by its byte order mark here; its cells are the concern of the tests
    // below.
    if (written) {
        QVERIFY2(pdf.startsWith("%PDF-"), pdf.left(40).constData());
        QVERIFY2(pdf.trimmed().endsWith("%%EOF"), "the PDF is not complete");
        QVERIFY2(csv.startsWith("\xEF\xBB\xBF"), csv.left(40).constData());
    } else {
        QCOMPARE(pdf, earlier);
        QCOMPARE(csv, earlier);
    }
    // No temporary file left.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(),
        arguments.contains(files[u"{large}"_s]) ? 4 : 3);
}

// The results table of the schedule above, made once for the rows of the tests that read it.
QByteArray SheetToolTest::resultsOfSchedule()
{
    // Without this each row of resultsTable() would start the tool anew for the same table.
    if (!results.isEmpty())
        return results;
    QTemporaryDir folder;
    const QString input = folder.filePath(u"schedule.csv"_s);
    const QString output = folder.filePath(u"results.csv"_s);
    write(input, schedule);
    // A failed run leaves the member empty, and the caller gets no bytes. The check for the byte
    // order mark in resultsTable() then fails first, before tableOf() would cut three bytes off
    // nothing.
    if (runTool({ input, u"--csv"_s, output }).exitCode == 0)
        results = contents(output);
    return results;
}

// Rows 0 and 1 are P-1 and P-2. A blank cell and 无法校核 are two different answers: the first says
// that a check or value does not apply, the second that it applies but lacks data.
void SheetToolTest::resultsTable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("cell");

    QTest::newRow("the tag") << 0 << u"设备编号"_s << u"P-1"_s;
    QTest::newRow("a name with a comma, back whole")
        << 0 << u"设备名称"_s << u"冷冻水泵, 一用一备"_s;
    // P-2's weight stands in the schedule in full-width digits and comes out in plain ones, so the
    // table shows the number as read and not the text as typed.
    QTest::newRow("an input as the calculation read it")
        << 1 << u"水泵工作重量（W1）"_s << u"1680"_s;
    QTest::newRow("the damping ratio") << 0 << u"阻尼比（D）"_s << u"0.04"_s;
    QTest::newRow("the spring model") << 0 << u"弹簧选型型号（A）"_s << u"ZT-1000"_s;
    QTest::newRow("a blank spring rating stays blank") << 1 << u"额定工作荷载（Wo）"_s << QString();
    QTest::newRow("a fixed-speed pump has no lowest speed")
        << 0 << u"设备最低转速（n_min）"_s << QString();
    QTest::newRow("the lowest speed") << 1 << u"设备最低转速（n_min）"_s << u"960"_s;
    // W0 = W1 + W2 = 1680 + 1643 = 3323 kg. Shared by P-1's four springs that is 830.75 kg each,
    // and by P-2's three 1107.666… kg, which is rounded at the fifteenth digit.
    QTest::newRow("the total weight") << 0 << u"总重量（W0）"_s << u"3323"_s;
    QTest::newRow("the load per spring") << 0 << u"每个弹簧工作荷载（W）"_s << u"830.75"_s;
    QTest::newRow("the load per spring on three springs")
        << 1 << u"每个弹簧工作荷载（W）"_s << u"1107.66666666667"_s;
    // 830.75 kg on a spring of 20 kg/mm gives 41.5375 mm. The disturbing frequency below is the
    // speed per second, 1450 / 60 = 24.1666… Hz.
    QTest::newRow("the deflection") << 0 << u"弹簧压缩深度（δ）"_s << u"41.5375"_s;
    QTest::newRow("the disturbing frequency to 15 digits")
        << 0 << u"振动源干扰频率（f）"_s << u"24.1666666666667"_s;
    QTest::newRow("the natural frequency")
        << 0 << u"减振器固有频率（fo）"_s << u"2.44586913698231"_s;
    // The disturbing over the natural frequency, 24.16667 / 2.445869 = 9.8806. With 2Dλ = 0.7904
    // the transmitted share is √(1.6248 / (96.626² + 0.6248)) = 0.01319, which leaves the 98.68 %
    // of the next row.
    QTest::newRow("the frequency ratio") << 0 << u"频率比（λ）"_s << u"9.88060493558672"_s;
    QTest::newRow("the isolation efficiency") << 0 << u"隔振效率（T）"_s << u"98.6808596946907"_s;
    QTest::newRow("no results at a lowest speed for a fixed-speed pump")
        << 0 << u"最低转速时频率比（λ）"_s << QString();
    // Three springs in place of four lower the natural frequency by √(3/4), from 2.4459 to 2.1182
    // Hz. At 960 rpm the disturbance is 16 Hz, and 16 / 2.1182 = 7.5536.
    QTest::newRow("the frequency ratio at the lowest speed, on three springs")
        << 1 << u"最低转速时频率比（λ）"_s << u"7.5536374104064"_s;
    QTest::newRow("the stiffness for the usual 90 %, as the calculation reaches it")
        << 0 << u"T = 90 % 所需刚度（K）"_s << u"171.976830118713"_s;
    // The schedule has no T_req column, so the requirement falls back to 90 % and both stiffness
    // columns must agree to the last digit.
    QTest::newRow("the design's requirement, 90 % when left blank, is the same")
        << 0 << u"设计要求所需刚度（K）"_s << u"171.976830118713"_s;
    QTest::newRow("a load within the rating holds")
        << 0 << titleOf(CheckId::loadWithinRated) << u"满足"_s;
    // P-2 gives no Wo, but the check applies to it all the same, hence 无法校核 and not a blank cell.
    QTest::newRow("a blank rating cannot be checked")
        << 1 << titleOf(CheckId::loadWithinRated) << u"无法校核"_s;
    QTest::newRow("three springs are not in pairs")
        << 1 << titleOf(CheckId::springsInPairs) << u"不满足"_s;
    // P-1 gives no n_min. There is nothing to judge at a lowest speed, so the verdict is blank,
    // and it must not read as missing data.
    QTest::newRow("no lowest-speed check for a fixed-speed pump")
        << 0 << titleOf(CheckId::isolatesAtLowestSpeed) << QString();
    QTest::newRow("the lowest speed still isolates")
        << 1 << titleOf(CheckId::isolatesAtLowestSpeed) << u"满足"_s;
    QTest::newRow("spring data with a model belong to it")
        << 0 << titleOf(CheckId::modelNamed) << u"满足"_s;
    QTest::newRow("spring data without one are nobody's spring")
        << 1 << titleOf(CheckId::modelNamed) << u"不满足"_s;
    QTest::newRow("a damping ratio below 0.05 is advised against")
        << 0 << titleOf(CheckId::dampingEnough) << u"不满足"_s;
    // 0.9 × 900 = 810 kg, and P-1's 830.75 kg lies above that although it is within the full
    // rating. The same load thus holds in one check and fails in the other.
    QTest::newRow("without a layout the mean load is checked for room, 830.75 > 0.9 × 900")
        << 0 << titleOf(CheckId::meanLoadMargin) << u"不满足"_s;
    QTest::newRow("no travel to solid without a solid height")
        << 0 << titleOf(CheckId::travelToSolid) << QString();
    QTest::newRow("advice not followed is marked as advice")
        << 0 << u"结论"_s << u"满足要求（有 3 条建议）"_s;
    // P-2 has both kinds of verdict: its three springs fail the check for pairs, and its blank
    // rating cannot be checked. The conclusion has to report the failure.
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
    // This also stops the test when the run failed and there are no bytes, before tableOf() needs
    // the first three.
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no byte order mark");
    QVERIFY2(bytes.endsWith("\r\n") && !bytes.contains("\r\r"), "lines do not end in CRLF");
    const auto table = tableOf(bytes);
    QCOMPARE(table.size(), 2);
    // Asked first because value() returns an empty text for an unknown header, and a misspelt or
    // missing column would then pass in the rows that expect a blank cell.
    QVERIFY2(table[row].contains(header), qUtf8Printable(u"no column "_s + header));
    QCOMPARE(table[row].value(header), cell);
}

// The results table carries the inputs under their captions beside the results, so that it can
// serve as a schedule again. The row looked at is P-2, whose weight was typed in full-width digits
// and which has a lowest speed.
void SheetToolTest::resultsTableReadsBackAsASchedule()
{
    const auto read = readSchedule(resultsOfSchedule(), u"results.csv"_s);
    // Null when the read succeeded. The pointer, like the reference to the schedule below, points
    // into read, which has to live as long as they are used.
    const auto* fault = std::get_if<ScheduleError>(&read);
    QVERIFY2(!fault, qUtf8Printable(fault ? fault->text() : QString()));
    const Schedule& results = std::get<Schedule>(read);
    QCOMPARE(results.rowCount(), 2);
    QCOMPARE(results.row(1).identification.tag, u"P-2"_s);
    QCOMPARE(results.row(1).W1.value, 1680.0);
    QCOMPARE(results.row(1).nMin.value, 960.0);
}

// The checks added after the rigid body's modes have their columns last, so that the columns of
// a table written before keep their places: 结论 and 弹簧数据来源 end the earliest ones, the modes'
// follow them.
void SheetToolTest::laterChecksComeLast()
{
    const QByteArray bytes = resultsOfSchedule();
    // Takes the header line without the byte order mark and the line end. The plain split also
    // cuts inside a quoted header that contains a comma, such as 最小振型频率比（λi,min）, so the checks
    // below go by neighbours and by distance from the end, not by absolute positions.
    const QStringList header
        = QString::fromUtf8(bytes.mid(3, bytes.indexOf("\r\n") - 3)).split(u',');
    // If the column is gone this is -1. value() then returns empty texts for positions outside the
    // list, and the comparisons fail instead of reading out of range.
    const qsizetype source = header.indexOf(u"弹簧数据来源"_s);
    QCOMPARE(header.value(source - 1), u"结论"_s);
    QCOMPARE(header.value(source - 2), titleOf(CheckId::baseHeavyEnough));
    QCOMPARE(header.value(source + 1), headerOf(quantity(QuantityId::z1)).toString());
    // These five in this order are the end of the table. A check added later belongs after them,
    // and this list and the position of modesInUsualRange below change with it.
    QCOMPARE(header.mid(header.size() - 5),
        (QStringList { titleOf(CheckId::modelNamed), titleOf(CheckId::travelToSolid),
            titleOf(CheckId::heaviestTravelToSolid), titleOf(CheckId::dampingEnough),
            titleOf(CheckId::meanLoadMargin) }));
    QCOMPARE(header.value(header.size() - 6), titleOf(CheckId::modesInUsualRange));
}

// Each row names one column of a single shared schedule. Its cell is followed from the file, where
// it may already carry an apostrophe as guard, to the results table and back through
// readSchedule().
void SheetToolTest::textCellsThatLookLikeFormulasAreWrittenAsText_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("cell"); // as the results table writes it
    QTest::addColumn<QString>("readBack"); // as a schedule reads that table
    QTest::newRow("a model named as a sum") << u"弹簧选型型号（A）"_s << u"'=1+1"_s << u"=1+1"_s;
    QTest::newRow("a tag that calls a function")
        << u"设备编号"_s << u"'=HYPERLINK(\"http://x\",\"y\")"_s
        << u"=HYPERLINK(\"http://x\",\"y\")"_s;
    QTest::newRow("a name with an at sign first")
        << u"设备名称"_s << u"'@SUM(A1)"_s << u"@SUM(A1)"_s;
    QTest::newRow("a project that begins with a plus")
        << u"工程名称"_s << u"'+86 大厦"_s << u"+86 大厦"_s;
    // The schedule holds '-张工. The guard is taken off on reading, giving -张工, and put on again on
    // writing because the name begins with a minus sign.
    QTest::newRow("a name that was guarded in the schedule keeps its guard")
        << u"计算人"_s << u"'-张工"_s << u"-张工"_s;
    // The schedule holds ''=x. One apostrophe is the guard and comes off, leaving '=x as the text,
    // and writing adds one again. Were '=x written as it is, the next reading would lose the
    // apostrophe that belongs to it.
    QTest::newRow("an apostrophe of its own, and a formula after it")
        << u"审核"_s << u"''=x"_s << u"'=x"_s;
    // Here the apostrophe does not stand before a character that begins a formula, so it is part
    // of the name: it is neither removed on reading nor doubled on writing.
    QTest::newRow("an apostrophe of its own before a name")
        << u"校对"_s << u"'李工"_s << u"'李工"_s;
    // A guard would turn the number into text for the spreadsheet, so a minus sign in front of a
    // plain number gets none.
    QTest::newRow("a negative number is a number") << u"惯性地台重量（W2）"_s << u"-5"_s << u"-5"_s;
}

// Texts a spreadsheet would take for formulas are written so that it shows them as text, and
// read back as they were.
void SheetToolTest::textCellsThatLookLikeFormulasAreWrittenAsText()
{
    QFETCH(QString, header);
    QFETCH(QString, cell);
    QFETCH(QString, readBack);
    if (formulaResultsTable.isEmpty()) {
        QTemporaryDir folder;
        const QString input = folder.filePath(u"schedule.csv"_s);
        const QString output = folder.filePath(u"results.csv"_s);
        write(input,
            "设备编号,设备名称,工程名称,计算人,审核,校对,W1,W2,N,K,D,n,A\n"
            "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",@SUM(A1),+86 "
            "大厦,'-张工,''=x,'李工,1680,-5,4,"
            "20,0.04,1450,=1+1\n"_ba);
        // A failed run returns here and leaves the member empty, so the next row tries again and
        // fails in its turn.
        QCOMPARE(runTool({ input, u"--csv"_s, output }).exitCode, 0);
        formulaResultsTable = contents(output);
    }
    const auto table = tableOf(formulaResultsTable);
    QCOMPARE(table.size(), 1);
    // The default text tells a missing column from a blank cell in the message of the failure.
    QCOMPARE(table[0].value(header, u"(no column)"_s), cell);

    const auto read = readSchedule(formulaResultsTable, u"results.csv"_s);
    QVERIFY(std::holds_alternative<Schedule>(read));
    const SheetInputs row = std::get<Schedule>(read).row(0);
    // Maps the headers used in the data to the fields they are read into. A new row about another
    // column needs an entry here, since value() gives an empty text for a header it does not know.
    const QHash<QString, QString> texts { { u"弹簧选型型号（A）"_s, row.A.text },
        { u"设备编号"_s, row.identification.tag },
        { u"设备名称"_s, row.identification.equipmentName },
        { u"工程名称"_s, row.identification.projectName },
        { u"计算人"_s, row.identification.calculatedBy },
        { u"审核"_s, row.identification.approvedBy }, { u"校对"_s, row.identification.checkedBy },
        { u"惯性地台重量（W2）"_s, row.W2.text } };
    QCOMPARE(texts.value(header), readBack);
}

void SheetToolTest::unitsOfTheFileInTheResults_data()
{
    QTest::addColumn<QByteArray>("schedule");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("cell"); // of its one row in the results table

    // At n = 1450 rpm T = 98.41 %; at 500 rpm, which the lowest speed is, Tmin = 87.58 %.
    const QByteArray variableSpeed = "设备编号,W1,W2,N,K,D,n,n_min (r/min)\n"
                                     "P-1,1680,1643,4,25,0.04,1450,500\n";
    QTest::newRow("the lowest speed in r/min is read")
        << variableSpeed << u"设备最低转速（n_min）"_s << u"500"_s;
    QTest::newRow("so the set is judged there: Tmin = 87.58 %")
        << variableSpeed << u"最低转速时隔振效率（T）"_s << u"87.5843906136823"_s;
    QTest::newRow("which is below the usual 90 %, and fails")
        << variableSpeed << titleOf(CheckId::meetsRequirement) << u"不满足"_s;
    QTest::newRow("and the whole sheet with it") << variableSpeed << u"结论"_s << u"不满足"_s;
    // The header has the letter N twice in different roles: in brackets it is the unit newton, and
    // on its own it is the number of springs. The figures divide evenly by 9.8: 8085 N is 825 kg
    // and 196 N/mm is 20 kg/mm.
    const QByteArray inNewtons = "设备编号,水泵工作重量(N),W2,N,刚度(N/mm),D,n\n"
                                 "P-1,8085,1643,4,196,0.04,1450\n";
    QTest::newRow("a weight in newtons is written in kg under the caption")
        << inNewtons << u"水泵工作重量（W1）"_s << u"825"_s;
    QTest::newRow("a stiffness in N/mm in kg/mm") << inNewtons << u"刚度（K）"_s << u"20"_s;
    // 825 + 1643 = 2468 kg. Adding the 8085 as it stands in the file would give 9728.
    QTest::newRow("and the results follow from the converted values")
        << inNewtons << u"总重量（W0）"_s << u"2468"_s;
    // The second line holds units, with blanks under the tag and the damping ratio, which have
    // none. 1.643 t becomes 1643 kg, and the line itself must not count as a pump: the test
    // expects a single row.
    QTest::newRow("a units row gives its columns their units")
        << QByteArray(
               "设备编号,W1,W2,N,K,D,n\n,t,t,个,kN/m,,转/分\nP-1,1.68,1.643,4,196,0.04,1450\n")
        << u"惯性地台重量（W2）"_s << u"1643"_s;
}

void SheetToolTest::unitsOfTheFileInTheResults()
{
    QFETCH(QByteArray, schedule);
    QFETCH(QString, header);
    QTemporaryDir folder;
    const QString input = folder.filePath(u"schedule.csv"_s);
    const QString output = folder.filePath(u"results.csv"_s);
    write(input, schedule);
    const Run run = runTool({ input, u"--csv"_s, output });
    QCOMPARE(run.exitCode, 0);
    // A unit that was understood causes no message, so any text here means that a column or cell
    // was not read as intended.
    QCOMPARE(run.errors, QString());
    const auto table = tableOf(contents(output));
    QCOMPARE(table.size(), 1);
    QVERIFY2(table[0].contains(header), qUtf8Printable(u"no column "_s + header));
    QTEST(table[0].value(header), "cell");
}

// The texts are looked for in the PDF on Linux only; status, messages and the number of rows are
// checked on each platform.
void SheetToolTest::exampleSchedules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QStringList>("texts"); // some of what the PDF's text layer reads back

    QTest::newRow("the GB18030 schedule with captions as headers")
        << u"schedule-gb18030.csv"_s << 20 << u"{file}:1: 未读取的列：备注\n"_s
        << QStringList { u"隔振计算汇总表"_s, u"CHWP-01"_s, u"地源侧循环泵（变频）"_s,
               u"潜污泵（试算）"_s, u"隔振效率"_s, titleOf(CheckId::isolatesAtLowestSpeed) };
    QTest::newRow("the UTF-8 schedule with symbols as headers")
        << u"schedule-example.csv"_s << 7 << QString()
        << QStringList { u"隔振计算汇总表"_s, u"PHWP-01"_s, u"一次热水泵"_s,
               u"W0 = W1 + W2 = 1680 + 1643 = 3323.0 kg"_s };
}

// The examples in the documentation, as a user would first try them.
void SheetToolTest::exampleSchedules()
{
    QFETCH(QString, file);
    QFETCH(QString, errors);
    QFETCH(QStringList, texts);

    // The documentation's own files are read where they lie, so an edit that breaks an example
    // fails this test. The outputs go to the temporary folder.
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
    // A missing pdftotext fails the test and does not skip it, so the PDF's text cannot go
    // unchecked without anyone noticing.
    QVERIFY2(pdftotext.waitForFinished(60'000) && pdftotext.exitCode() == 0,
        "pdftotext (Debian's poppler-utils) did not run");
    // Compared without white space: how the text layer spaces its words is the sheet's concern,
    // which characters it holds is this test's.
    const auto squeezed = [](QString text) { return text.remove(QRegularExpression(u"\\s"_s)); };
    // The expected texts lose their white space in the same way before the search, so "W0 = W1 +
    // W2" is found whichever way the words are spaced or broken over lines.
    const QString text = squeezed(QString::fromUtf8(pdftotext.readAllStandardOutput()));
    for (const QString& expected : texts)
        QVERIFY2(text.contains(squeezed(expected)), qUtf8Printable(expected));
    // The last page is numbered as the last of them all.
    QProcess pdfinfo;
    pdfinfo.start(u"pdfinfo"_s, { pdf });
    QVERIFY(pdfinfo.waitForFinished(60'000) && pdfinfo.exitCode() == 0);
    // The number of pages comes from the PDF's own structure and not from its text. Finding
    // 第N页/共N页 with that N shows that the printed total is the real one and that the last page
    // carries it.
    const QString pages = QRegularExpression(u"Pages:\\s+(\\d+)"_s)
                              .match(QString::fromUtf8(pdfinfo.readAllStandardOutput()))
                              .captured(1);
    QVERIFY2(text.contains(u"第"_s + pages + u"页/共"_s + pages + u"页"_s), qUtf8Printable(pages));
#endif
}

// The schedule is the same in each row, catalogueSchedule; what varies is the catalogue and the
// command line. A fault in the catalogue's content has status 2, as one in a schedule has.
void SheetToolTest::withACatalogue_data()
{
    // {schedule}, {catalogue}, {pdf} and {csv} are files of a fresh folder, {pdf} and {csv} holding
    // an earlier file before the run; {missing} is a file that is not there.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // the whole of stderr
    QTest::addColumn<bool>("written");

    const QStringList both { u"{schedule}"_s, u"--catalogue"_s, u"{catalogue}"_s, u"-o"_s,
        u"{pdf}"_s, u"--csv"_s, u"{csv}"_s };
    QTest::newRow("rows are chosen and completed, and a model the catalogue lacks is named")
        << both << catalogue << 0
        << u"{schedule}:5: A: 型录 型录.csv 中没有型号“ZT-9”，按表中的弹簧数据计算\n"_s << true;
    // M-10 would deflect 900 / 18 = 50 mm at its rated load but allows 40, so its data contradict
    // each other. M-20 reaches 1000 / 20 = 50 of its 60 mm and is not named. Messages on the
    // catalogue come before those on the schedule.
    QTest::newRow("the catalogue's columns it does not read and its odd models are named first")
        << both
        << QByteArray("A,Wo,Ws,K,δmax,价格\nM-10,900,1215,18,40,1\nM-20,1000,1350,20,60,2\n") << 0
        << u"{catalogue}:1: 未读取的列：价格\n"
           u"{catalogue}:2: A: 型号“M-10”的数据自相矛盾：额定变形 Wo ÷ K = 50.0 mm 超过 δmax = "
           u"40 mm\n"
           u"{schedule}:5: A: 型录 型录.csv 中没有型号“ZT-9”，按表中的弹簧数据计算\n"_s
        << true;
    QTest::newRow("a model named twice in the catalogue writes nothing")
        << both << QByteArray("A,Wo,K\nM-10,900,18\nM-10,1000,20\n") << 2
        << u"{catalogue}:3: A: 型号“M-10”重复：第 2 行已有\n"_s << false;
    QTest::newRow("a stiffness of zero in the catalogue writes nothing")
        << both << QByteArray("A,Wo,K\nM-10,900,0\n") << 2
        << u"{catalogue}:2: K: 刚度应为正数，不是 0\n"_s << false;
    QTest::newRow("a catalogue's header in a unit that is none of its quantity's writes nothing")
        << both << QByteArray("型号,额定荷载(m),K\nM-10,900,18\n") << 2
        << u"{catalogue}:1: 额定荷载(m): 单位“m”不是额定工作荷载 Wo 的单位（可写 "
           u"kg、KG、公斤、kgf、t、"
           u"N、kN）\n"_s
        << false;
    QTest::newRow("a catalogue without a K column writes nothing")
        << both << QByteArray("A,Wo\nM-10,900\n") << 2
        << u"{catalogue}:1: K: 缺少必需的列（表头写 K 或 刚度（K））\n"_s << false;
    // 40,000 characters are more than the 32,767 one spreadsheet cell can hold, and the name would
    // have to go into a cell of the results table.
    QTest::newRow("a model name longer than a spreadsheet's cell writes nothing")
        << both << "A,Wo,K\n" + QByteArray(40000, 'M') + ",900,18\n"
        << 2 << u"{catalogue}:2: A: 此格有 40000 个字符，电子表格的一格最多 32767 个\n"_s << false;
    // Cut before the CR, so that the extra headers can be added to the same line. The header's
    // line end is supplied by the first model appended in the loop further down.
    QByteArray manyColumns = catalogue.first(catalogue.indexOf('\r'));
    QStringList firstColumns;
    for (int column = 1; column <= 1'000'000; ++column) {
        manyColumns += ",c" + QByteArray::number(column);
        if (column <= 20)
            firstColumns << u"c%1"_s.arg(column);
    }
    // Drops the header with sliced(1) and gives each model a million blank cells, so that its row
    // is as long as the header. trimmed() removes the CR that the split at LF leaves behind.
    for (const QByteArray& model : catalogue.trimmed().split('\n').sliced(1))
        manyColumns += "\r\n" + model.trimmed() + QByteArray(1'000'000, ',');
    manyColumns += "\r\n";
    QTest::newRow("a million columns it does not read are listed twenty, then counted")
        << both << manyColumns << 0
        << u"{catalogue}:1: 未读取的列：%1…等共 1000000 列\n"
           u"{schedule}:5: A: 型录 型录.csv 中没有型号“ZT-9”，按表中的弹簧数据计算\n"_s.arg(
               firstColumns.join(u'，'))
        << true;
    QByteArray odd = catalogue;
    QString oddLines;
    for (int model = 1; model <= 22; ++model) {
        odd += "X-" + QByteArray::number(model) + ",1000,900,20,60,210,85,X\r\n";
        if (model <= 20)
            oddLines += u"{catalogue}:%1: 型号: 型号“X-%2”的数据自相矛盾：Ws = 900 kg 低于 Wo = "
                        u"1000 kg\n"_s.arg(model + 3)
                            .arg(model);
    }
    QTest::newRow("models whose data disagree are named up to twenty, then counted")
        << both << odd << 0
        << oddLines
            + u"{catalogue}: 数据自相矛盾的型号共 22 个，以上只列出前 20 个\n"
              u"{schedule}:5: A: 型录 型录.csv 中没有型号“ZT-9”，按表中的弹簧数据计算\n"_s
        << true;
    QTest::newRow("a catalogue larger than any a spreadsheet saves is refused unread")
        << QStringList { u"{schedule}"_s, u"--catalogue"_s, u"{large}"_s, u"-o"_s, u"{pdf}"_s }
        << QByteArray() << 66 << u"{large}: 无法读取：超过可读取的上限 256 MiB\n"_s << false;
#ifndef Q_OS_WIN
    QTest::newRow("a catalogue that never ends is refused at the bound")
        << QStringList { u"{schedule}"_s, u"--catalogue"_s, u"/dev/zero"_s, u"-o"_s, u"{pdf}"_s }
        << QByteArray() << 66 << u"/dev/zero: 无法读取：超过可读取的上限 256 MiB\n"_s << false;
#endif
    QTest::newRow("a catalogue that is not there")
        << QStringList { u"{schedule}"_s, u"--catalogue"_s, u"{missing}"_s, u"-o"_s, u"{pdf}"_s }
        << QByteArray() << 66 << u"{missing}: 无法读取：文件不存在\n"_s << false;
    QTest::newRow("--catalogue without a file")
        << QStringList { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--catalogue"_s } << catalogue << 64
        << u"orvelan-sheet: --catalogue 后面缺少文件名\n用 orvelan-sheet --help 查看用法。\n"_s
        << false;
    // The command line alone shows the fault, hence status 64. withACatalogue() compares the
    // catalogue's bytes after each run, so a tool that wrote first and complained later would be
    // found out.
    QTest::newRow("an output that is the catalogue reads and writes nothing")
        << QStringList { u"{schedule}"_s, u"--catalogue"_s, u"{catalogue}"_s, u"--csv"_s,
               u"{catalogue}"_s }
        << catalogue << 64
        << u"orvelan-sheet: 输出文件 {catalogue} 就是型录 {catalogue}\n"
           u"用 orvelan-sheet --help 查看用法。\n"_s
        << false;
}

// Proceeds like run(), except that the expected errors are plain text compared as a whole, so the
// placeholders are replaced without any escaping.
void SheetToolTest::withACatalogue()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, errors);
    QFETCH(bool, written);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QHash<QString, QString> files { { u"{schedule}"_s, folder.filePath(u"水泵表.csv"_s) },
        { u"{catalogue}"_s, folder.filePath(u"型录.csv"_s) },
        { u"{pdf}"_s, folder.filePath(u"计算书.pdf"_s) },
        { u"{csv}"_s, folder.filePath(u"结果.csv"_s) },
        { u"{missing}"_s, folder.filePath(u"没有的型录.csv"_s) },
        { u"{large}"_s, folder.filePath(u"大型录.csv"_s) } };
    write(files[u"{schedule}"_s], catalogueSchedule);
    write(files[u"{catalogue}"_s], catalogue);
    // Has to look at the arguments before the loop below replaces the placeholder.
    if (arguments.contains(u"{large}"_s)) {
        QFile large(files[u"{large}"_s]);
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize((qint64(256) << 20) + 1));
    }
    write(files[u"{pdf}"_s], earlier);
    write(files[u"{csv}"_s], earlier);
    for (auto file = files.begin(); file != files.end(); ++file) {
        for (QString& argument : arguments)
            argument.replace(file.key(), file.value());
        errors.replace(file.key(), file.value());
    }
    const Run run = runTool(arguments);
    QTEST(run.exitCode, "exitCode");
    QCOMPARE(run.errors, errors);
    const QByteArray pdf = contents(files[u"{pdf}"_s]);
    const QByteArray csv = contents(files[u"{csv}"_s]);
    // The catalogue is an input and must come out unchanged, whether the run succeeded or not.
    QCOMPARE(contents(files[u"{catalogue}"_s]), catalogue);
    if (written) {
        QVERIFY(isWholePdf(pdf));
        // One line for each of the five rows of catalogueSchedule, S-5 included, for which no
        // model qualifies.
        QVERIFY(isWholeTable(csv, 5));
    } else {
        QCOMPARE(pdf, earlier);
        QCOMPARE(csv, earlier);
    }
}

// Rows 0 to 4 are S-1 to S-5. The column 弹簧数据来源 says how a row came by its spring: chosen,
// completed from the model it names, or as given.
void SheetToolTest::catalogueResults_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("cell");

    const QString source = u"弹簧数据来源"_s;
    QTest::newRow("a row with no model and no stiffness is chosen") << 0 << source << u"型录选型"_s;
    QTest::newRow("as the least oversized model that meets every requirement")
        << 0 << u"弹簧选型型号（A）"_s << u"M-10"_s;
    QTest::newRow("whose stiffness is used") << 0 << u"刚度（K）"_s << u"18"_s;
    QTest::newRow("and its solid height too") << 0 << u"减振器压并高度（H_s）"_s << u"80"_s;
    // 830.75 / 18 = 46.1527… mm, the deflection on M-10's stiffness. The schedule leaves S-1's
    // stiffness blank, so this figure can come from the catalogue alone.
    QTest::newRow("and the results follow from it")
        << 0 << u"弹簧压缩深度（δ）"_s << u"46.1527777777778"_s;
    QTest::newRow("a row naming a model of the catalogue is completed")
        << 1 << source << u"型录补全"_s;
    QTest::newRow("its blank stiffness from the catalogue") << 1 << u"刚度（K）"_s << u"20"_s;
    // The schedule has no Ws column at all, so completing a row is more than filling the blank
    // cells of columns it has.
    QTest::newRow("its limit load, a column it does not have, too")
        << 1 << u"极限工作荷载（Ws）"_s << u"1350"_s;
    QTest::newRow("and the solid height, so solidity is checked")
        << 1 << titleOf(CheckId::notSolid) << u"满足"_s;
    // S-3 names M-20, whose stiffness is 20, but gives 19 itself. The catalogue fills what is
    // blank and does not overwrite what the row states; its blank Wo is filled with M-20's 1000.
    QTest::newRow("a stiffness the row gives wins over the catalogue's")
        << 2 << u"刚度（K）"_s << u"19"_s;
    QTest::newRow("while its other blanks are filled") << 2 << u"额定工作荷载（Wo）"_s << u"1000"_s;
    // S-4 keeps its Wo of 1000 and has no H_s of its own, and with its model unknown there is no
    // catalogue entry to supply one.
    QTest::newRow("a model the catalogue lacks keeps the row's data")
        << 3 << u"额定工作荷载（Wo）"_s << u"1000"_s;
    QTest::newRow("and says they are as given") << 3 << source << u"按表填写"_s;
    QTest::newRow("without a solid height solidity is not judged")
        << 3 << titleOf(CheckId::notSolid) << u"—"_s;
    // S-5 asks for 99.9 % at 960 rpm, which neither model reaches. The row still gets a spring and
    // says that it was chosen, and the failure shows in its conclusion.
    QTest::newRow("a row for which no model qualifies is still chosen for")
        << 4 << source << u"型录选型"_s;
    QTest::newRow("with the closest model: of those failing fewest requirements the larger T")
        << 4 << u"弹簧选型型号（A）"_s << u"M-10"_s;
    QTest::newRow("and fails a requirement") << 4 << u"结论"_s << u"不满足"_s;
}

void SheetToolTest::catalogueResults()
{
    QFETCH(int, row);
    QFETCH(QString, header);
    QFETCH(QString, cell);
    // One run serves all the rows. A failure of it returns before the table is stored, so an
    // incomplete result is not kept.
    if (catalogueResultsTable.isEmpty()) {
        QTemporaryDir folder;
        const QString input = folder.filePath(u"schedule.csv"_s);
        const QString models = folder.filePath(u"catalogue.csv"_s);
        const QString output = folder.filePath(u"results.csv"_s);
        write(input, catalogueSchedule);
        write(models, catalogue);
        QCOMPARE(runTool({ input, u"--catalogue"_s, models, u"--csv"_s, output }).exitCode, 0);
        catalogueResultsTable = contents(output);
    }
    const auto table = tableOf(catalogueResultsTable);
    QCOMPARE(table.size(), 5);
    QVERIFY2(table[row].contains(header), qUtf8Printable(u"no column "_s + header));
    QCOMPARE(table[row].value(header), cell);
}

// The documentation's example: every row of the example schedule chosen or completed from the
// example catalogue, and each sheet with its section, read back from the PDF.
void SheetToolTest::theExampleScheduleWithTheExampleCatalogue()
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"x.pdf"_s);
    const QString csv = folder.filePath(u"x.csv"_s);
    // The paths are joined by the compiler from adjacent literals, so ORVELAN_DOCS has to be
    // defined as a string literal.
    const Run run
        = runTool({ QStringLiteral(ORVELAN_DOCS "/schedule-example.csv"), u"--catalogue"_s,
            QStringLiteral(ORVELAN_DOCS "/catalogue-example.csv"), u"-o"_s, pdf, u"--csv"_s, csv });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QString());
    // Tag, source and model of a pump are put together in one text, so that a mismatch shows the
    // pump and what changed about it at once.
    QStringList sources;
    for (const auto& row : tableOf(contents(csv)))
        sources << row.value(u"设备编号"_s) + u' ' + row.value(u"弹簧数据来源"_s) + u' '
                + row.value(u"弹簧选型型号（A）"_s);
    QCOMPARE(sources,
        (QStringList { u"CHWP-01 型录选型 OV50-1250"_s, u"CWP-01 型录选型 OV50-1250"_s,
            u"HWP-01 型录补全 OV50-530"_s, u"CHWP-03 型录选型 OV50-820"_s,
            u"MUP-02 型录补全 OV25-145"_s, u"PHWP-01 型录选型 OV50-820"_s,
            u"CWP-03 型录补全 OV25-1250"_s }));
#ifdef Q_OS_LINUX // where poppler-utils reads it back
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, { pdf, u"-"_s });
    QVERIFY2(pdftotext.waitForFinished(60'000) && pdftotext.exitCode() == 0,
        "pdftotext (Debian's poppler-utils) did not run");
    // Without white space: which characters the text layer holds is what counts here.
    const QString text
        = QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(QRegularExpression(u"\\s"_s));
    // CWP-01's layout puts its 支座荷载 fifth and its selection sixth, for the heaviest support:
    // 854.2 kg, above OV50-820's rating though its W = 4600 ÷ 6 = 766.7 kg is not.
    QCOMPARE(text.count(u"五、弹簧选型"_s), 5);
    // The example's seven sheets add up as 5 + 1 + 1: on five the selection is the fifth section,
    // and on the two that list supports it moves behind them, to sixth or, with the modes' section
    // as well, to seventh.
    QCOMPARE(text.count(u"五、支座荷载"_s), 2);
    QCOMPARE(text.count(u"六、弹簧选型"_s), 1);
    // CWP-03, a variable-speed pump with its rigid body's data, has the modes' section after its
    // supports: its rocking about x resonates at 500 rpm, though the vertical calculation still
    // isolates there.
    QCOMPARE(text.count(u"六、刚体振动（六自由度）"_s), 1);
    QCOMPARE(text.count(u"七、弹簧选型"_s), 1);
    // The two loads differ in what they are measured by: 830.75 / 1250 = 66.5 % is the equal share
    // of a spring, while 854.2 / 1250 = 68.3 % is the heaviest support of a set with a layout.
    for (const QString& expected : { u"型录：示例型录，请换用厂家样本"_s,
             u"推荐型号：OV50-1250（Wo=1250kg，W/Wo=66.5%，T=98.41%）"_s,
             u"试算20种型号，满足全部要求的6种"_s,
             u"选型规则：在满足全部要求的型号中取额定工作荷载Wo最小者"_s,
             u"推荐型号：OV50-1250（Wo=1250kg，Pmax/Wo=68.3%，T=98.21%）"_s,
             u"OV50-1250（型录选型）"_s, u"85mm（取自型录）"_s,
             u"nmin=500rpm时第6振型（绕纵轴摇摆＋横向平动）λ6=1.233≤√2"_s,
             u"水平刚度比Kh/K=1.18（各弹簧x、y向相同）（取自型录）"_s, u"第21页/共21页"_s })
        QVERIFY2(text.contains(expected), qUtf8Printable(expected));
#endif
}

void SheetToolTest::help()
{
    // The help was asked for, so it belongs on standard output with status 0 and nothing on
    // standard error.
    const Run run = runTool({ u"--help"_s });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QString());
    const QString text = QString::fromUtf8(run.output);
    // Samples of what the help has to mention: the call itself, captions of columns, the form of
    // the messages, the exit statuses and the rules for reading a file. They are compared without
    // changing white space, so the layout of these lines counts.
    for (const QString& part : { u"用法：orvelan-sheet 水泵表.csv -o 计算书.pdf [--csv 结果.csv]"_s,
             u"W1 水泵工作重量（W1）"_s, u"n 设备转速（n）"_s, u"δmax 最大工作变形量（δmax）"_s,
             u"n_min 设备最低转速（n_min）"_s, u"设备编号"_s, u"文件:行: 列: 原因"_s,
             u"2 水泵表或型录有误；64 命令行有误"_s, u"--progress"_s, u"--catalogue 文件"_s,
             u"写到标准输出"_s, u"69 Qt 无法启动"_s, u"73 无法写出文件"_s, u"n_min (r/min)"_s,
             u"重复的表头"_s, u"千位分隔符（1,680）"_s, u"合计、小计、总计"_s })
        QVERIFY2(text.contains(part), qUtf8Printable(part));
}

using Places = QMap<QString, QString>;

// Rows for where an output may go: streams, devices, links, standard output, and places that are
// the same file under two names. A refusal has status 64 and happens before anything is written; a
// place that fails has status 73 and leaves the files uncommitted.
void SheetToolTest::outputs_data()
{
    // In the arguments, the errors and the places, {name} stands for a file of a fresh folder (see
    // outputs() for which); {pdf} and {csv} hold an earlier file before the run; {null} and {full}
    // are devices like /dev/null and /dev/full. The places say what a file, a FIFO's reader or
    // "stdout" holds afterwards; those not named hold what they held before (the earlier files, the
    // schedule, nothing on standard output, no {new}).
    QTest::addColumn<QStringList>("arguments");
    // A file that standard output is appended to, "closed" for none at all, or empty for a pipe.
    QTest::addColumn<QString>("stdoutTo");
    QTest::addColumn<QString>("platform"); // "posix" or "windows" where only there
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // a regular expression for the whole of stderr
    QTest::addColumn<Places>("afterwards");

    const QString usage = u"\n用 orvelan-sheet --help 查看用法。\n"_s;
    // Puts {schedule} in front of the arguments of each row. The default for stdoutTo leaves
    // standard output on the pipe that runTool() reads.
    const auto row = [](const char* name, const QString& platform, const QStringList& arguments,
                         int exitCode, const QString& errors, const Places& afterwards,
                         const QString& stdoutTo = QString()) {
        QTest::newRow(name) << (QStringList { u"{schedule}"_s } + arguments) << stdoutTo << platform
                            << exitCode << errors << afterwards;
    };
    const QString posix = u"posix"_s;
    const QString anywhere;

    row("a FIFO takes the PDF as it comes, and the table beside it is committed", posix,
        { u"-o"_s, u"{fifo}"_s, u"--csv"_s, u"{csv}"_s }, 0, u"^$"_s,
        { { u"{fifo}"_s, u"pdf"_s }, { u"{csv}"_s, u"table"_s } });
    row("a FIFO takes the table, and the PDF beside it is committed", posix,
        { u"--csv"_s, u"{fifo}"_s, u"-o"_s, u"{pdf}"_s }, 0, u"^$"_s,
        { { u"{fifo}"_s, u"table"_s }, { u"{pdf}"_s, u"pdf"_s } });
    row("a null device takes the PDF and stays a device", posix,
        { u"-o"_s, u"{null}"_s, u"--csv"_s, u"{csv}"_s }, 0, u"^$"_s,
        { { u"{csv}"_s, u"table"_s } });
    // The empty list of places means that all defaults hold, so the table beside the device must
    // still be the earlier file although it could have been written.
    row("a full disk behind the PDF fails the run and commits no file", posix,
        { u"-o"_s, u"{full}"_s, u"--csv"_s, u"{csv}"_s }, 73,
        exactly(u"{full}: 无法写出：磁盘已满\n"_s), {});
    row("a full disk behind the table fails the run and commits no file", posix,
        { u"--csv"_s, u"{full}"_s, u"-o"_s, u"{pdf}"_s }, 73,
        exactly(u"{full}: 无法写出：磁盘已满\n"_s), {});
    // One byte gets through before the reader leaves, and kindOf() calls that part of a PDF. What
    // went into a stream cannot be taken back, but the table as a file can still be held back.
    row("a reader that goes away fails the run and commits no file", posix,
        { u"-o"_s, u"{gone-fifo}"_s, u"--csv"_s, u"{csv}"_s }, 73,
        exactly(u"{gone-fifo}: 无法写出：读取的一端已关闭\n"_s),
        { { u"{gone-fifo}"_s, u"part of a pdf"_s } });
    // The reader ends up with nothing: the file has to be prepared before the first byte goes into
    // the stream, because a stream cannot be undone when the file then fails.
    row("a file that cannot be created leaves the stream unwritten", posix,
        { u"-o"_s, u"{fifo}"_s, u"--csv"_s, u"{nowhere}/结果.csv"_s }, 73,
        exactly(u"{nowhere}/结果.csv: 无法写出：文件夹不存在\n"_s),
        { { u"{fifo}"_s, u"empty"_s } });
    row("a symlink's file is replaced, and the link stays a link", posix,
        { u"-o"_s, u"{link-to-pdf}"_s, u"--csv"_s, u"{csv}"_s }, 0, u"^$"_s,
        { { u"{pdf}"_s, u"pdf"_s }, { u"{csv}"_s, u"table"_s } });
    row("a dangling symlink's file is created", posix, { u"-o"_s, u"{link-to-new}"_s }, 0, u"^$"_s,
        { { u"{new}"_s, u"pdf"_s } });
    // The message gives each path as the user typed it and not the file the link leads to, so both
    // names can be found again in the command line.
    row("the schedule through a symlink as the PDF is refused", posix,
        { u"-o"_s, u"{link-to-schedule}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {link-to-schedule} 就是水泵表 {schedule}"_s + usage), {});
    row("the schedule through a hard link as the table is refused", posix,
        { u"--csv"_s, u"{hard-link-to-schedule}"_s, u"-o"_s, u"{pdf}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {hard-link-to-schedule} 就是水泵表 {schedule}"_s + usage),
        {});
    row("one file through a symlink as both outputs is refused", posix,
        { u"-o"_s, u"{pdf}"_s, u"--csv"_s, u"{link-to-pdf}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {link-to-pdf} 与 {pdf} 是同一个文件"_s + usage), {});
    // Two hard links are equal names of one file and no link leads from one to the other, so
    // comparing resolved paths would miss this. In these refusals the --csv file is named first
    // and the -o file second.
    row("one file through a hard link as both outputs is refused", posix,
        { u"-o"_s, u"{hard-link-to-pdf}"_s, u"--csv"_s, u"{pdf}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {pdf} 与 {hard-link-to-pdf} 是同一个文件"_s + usage), {});
    // Neither name leads to an existing file yet, so there is no file to compare; the link has to
    // be followed to the place where the file would be created.
    row("a dangling symlink and the file it names as both outputs are refused", posix,
        { u"-o"_s, u"{link-to-new}"_s, u"--csv"_s, u"{new}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {new} 与 {link-to-new} 是同一个文件"_s + usage), {});
    row("one device as both outputs is refused like one file", posix,
        { u"-o"_s, u"{null}"_s, u"--csv"_s, u"{null}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {null} 与 {null} 是同一个文件"_s + usage), {});

    row("-o - writes the whole PDF to standard output", anywhere,
        { u"-o"_s, u"-"_s, u"--csv"_s, u"{csv}"_s }, 0, u"^$"_s,
        { { u"stdout"_s, u"pdf"_s }, { u"{csv}"_s, u"table"_s } });
    // kindOf() says table only when the CR LF line ends came through, so a standard output left in
    // text mode on Windows would show up here as something else.
    row("--csv - writes the table to standard output with its line ends as they are", anywhere,
        { u"--csv"_s, u"-"_s, u"-o"_s, u"{pdf}"_s }, 0, u"^$"_s,
        { { u"stdout"_s, u"table"_s }, { u"{pdf}"_s, u"pdf"_s } });
    row("both outputs to standard output are refused", anywhere,
        { u"-o"_s, u"-"_s, u"--csv"_s, u"-"_s }, 64,
        exactly(u"orvelan-sheet: 只能有一个输出写到标准输出（-）"_s + usage), {});
    row("the schedule as the PDF is refused", anywhere, { u"-o"_s, u"{schedule}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {schedule} 就是水泵表 {schedule}"_s + usage), {});
    row("the schedule as the table is refused", anywhere,
        { u"--csv"_s, u"{schedule}"_s, u"-o"_s, u"{pdf}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {schedule} 就是水泵表 {schedule}"_s + usage), {});
    row("one path as both outputs is refused", anywhere,
        { u"-o"_s, u"{pdf}"_s, u"--csv"_s, u"{pdf}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {pdf} 与 {pdf} 是同一个文件"_s + usage), {});
    row("one file not there yet as both outputs is refused", anywhere,
        { u"-o"_s, u"{new}"_s, u"--csv"_s, u"{new}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {new} 与 {new} 是同一个文件"_s + usage), {});
    // The tool is told "-" and no path at all, so it has to find out which file its standard
    // output is. The message adds 标准输出 to the dash to make clear what is meant.
    row("standard output appended to the schedule is refused", anywhere, { u"-o"_s, u"-"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 -（标准输出） 就是水泵表 {schedule}"_s + usage), {},
        u"{schedule}"_s);
    row("standard output appended to the other output is refused", anywhere,
        { u"-o"_s, u"{pdf}"_s, u"--csv"_s, u"-"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 -（标准输出） 与 {pdf} 是同一个文件"_s + usage), {},
        u"{pdf}"_s);
    // On POSIX a new file gets the lowest free descriptor. With standard output closed, the first
    // file the tool opened could become descriptor 1 and receive the PDF meant for standard
    // output.
    row("a closed standard output fails the run before a file can take its place", posix,
        { u"--csv"_s, u"{csv}"_s, u"-o"_s, u"-"_s }, 73,
        exactly(u"标准输出: 无法写出：没有打开\n"_s), {}, u"closed"_s);
    row("a folder as the PDF fails the run and commits no file", anywhere,
        { u"-o"_s, u"{folder}"_s, u"--csv"_s, u"{csv}"_s }, 73,
        exactly(u"{folder}: 无法写出：是文件夹，不是文件\n"_s), {});
    // Added directly and not through the helper above, which would put the sound schedule in front
    // of the folder.
    QTest::newRow("a folder as the schedule is not read")
        << QStringList { u"{folder}"_s, u"-o"_s, u"{pdf}"_s } << QString() << anywhere << 66
        << exactly(u"{folder}: 无法读取：是文件夹，不是文件\n"_s) << Places {};

    const QString windows = u"windows"_s;
    row("NUL takes the PDF", windows, { u"-o"_s, u"NUL"_s, u"--csv"_s, u"{csv}"_s }, 0, u"^$"_s,
        { { u"{csv}"_s, u"table"_s } });
    // {new} and {NEW} differ in the case of the ending alone, .pdf and .PDF. The file does not
    // exist yet, so the names themselves have to be compared in the way Windows does it.
    row("one new file spelt in two cases as both outputs is refused", windows,
        { u"-o"_s, u"{new}"_s, u"--csv"_s, u"{NEW}"_s }, 64,
        exactly(u"orvelan-sheet: 输出文件 {NEW} 与 {new} 是同一个文件"_s + usage), {});
}

// Builds a folder with one of each kind of place, notes what is in it, runs the tool, and compares
// what each place holds as well as the folder's listing. All the places are made for each row,
// whether it uses them or not, so the expected listing does not depend on the row.
void SheetToolTest::outputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stdoutTo);
    QFETCH(QString, platform);
    QFETCH(QString, errors);
    QFETCH(Places, afterwards);

#ifdef Q_OS_WIN
    if (platform == u"posix")
        QSKIP("needs FIFOs, /dev/null and /dev/full, symbolic and hard links as POSIX has them");
#else
    if (platform == u"windows")
        QSKIP("about Windows only: its devices (NUL) and its file names, in which case does not "
              "count");
#endif

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray scheduleBytes = manyRows();
    // Names relative to the folder, unlike in run(): links and listings need the bare names, and
    // the full paths are made from them where they are needed.
    QHash<QString, QString> files { { u"{schedule}"_s, u"水泵表.csv"_s },
        { u"{pdf}"_s, u"计算书.pdf"_s }, { u"{csv}"_s, u"结果.csv"_s },
        { u"{new}"_s, u"新计算书.pdf"_s }, { u"{NEW}"_s, u"新计算书.PDF"_s },
        { u"{folder}"_s, u"文件夹"_s }, { u"{nowhere}"_s, u"没有的文件夹"_s } };
    write(folder.filePath(files[u"{schedule}"_s]), scheduleBytes);
    write(folder.filePath(files[u"{pdf}"_s]), earlier);
    write(folder.filePath(files[u"{csv}"_s]), earlier);
    QVERIFY(QDir(folder.path()).mkdir(files[u"{folder}"_s]));
#ifndef Q_OS_WIN
    const auto inFolder
        = [&folder](const QString& name) { return QFile::encodeName(folder.filePath(name)); };
    for (const auto& [link, target] : { std::pair { u"{link-to-pdf}"_s, u"{pdf}"_s },
             std::pair { u"{link-to-new}"_s, u"{new}"_s },
             std::pair { u"{link-to-schedule}"_s, u"{schedule}"_s } }) {
        // For example 计算书.pdf gets the link 计算书的链接.pdf. Keeping the ending leaves the link looking
        // like a file of the same kind.
        files[link] = QFileInfo(files[target]).completeBaseName() + u"的链接."_s
            + QFileInfo(files[target]).suffix();
        // The target is a bare name, which is resolved from the link's own folder. {new} does not
        // exist, so its link is the dangling one.
        QVERIFY(::symlink(files[target].toUtf8().constData(), inFolder(files[link])) == 0);
    }
    for (const auto& [link, target] : { std::pair { u"{hard-link-to-pdf}"_s, u"{pdf}"_s },
             std::pair { u"{hard-link-to-schedule}"_s, u"{schedule}"_s } }) {
        files[link] = QFileInfo(files[target]).completeBaseName() + u"的硬链接."_s
            + QFileInfo(files[target]).suffix();
        // The leading :: is needed because the loop's variable link hides the function. Unlike a
        // symbolic link's target, both names are paths here, as the file has to be found to be
        // linked.
        QVERIFY(::link(inFolder(files[target]), inFolder(files[link])) == 0);
    }
    // The entries of the map are later joined to the folder's path, so the device's path is made
    // relative to it. Where it is the system's own this gives a path with ../ steps that still
    // leads to /dev, and the tool's messages are expected to spell it that way.
    files[u"{null}"_s] = QDir(folder.path()).relativeFilePath(deviceLike(folder, u"null"_s, 3));
    files[u"{full}"_s] = QDir(folder.path()).relativeFilePath(deviceLike(folder, u"full"_s, 7));
    files[u"{fifo}"_s] = u"管道"_s;
    files[u"{gone-fifo}"_s] = u"读一个字节就走的管道"_s;
    // Held by pointer because a reader can be neither copied nor moved. Leaving the test early
    // destroys the map, and each reader's destructor joins its thread.
    std::map<QString, std::unique_ptr<FifoReader>> readers;
    for (const QString& fifo : { u"{fifo}"_s, u"{gone-fifo}"_s }) {
        // Both FIFOs are made for each row, but a reader is started only for one that the
        // arguments mention. That search needs the placeholders, so it has to come before they are
        // replaced below.
        QVERIFY(::mkfifo(inFolder(files[fifo]), 0600) == 0);
        if (arguments.contains(fifo))
            readers[fifo]
                = std::make_unique<FifoReader>(folder.filePath(files[fifo]), fifo == u"{fifo}");
    }
#endif
    // Taken when everything is in place and before the tool runs. QDir::System is what makes
    // FIFOs, devices and dangling links show up in the listing; without it a leftover of these
    // kinds would go unseen.
    const QStringList fixture
        = QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    // The braces keep the names apart: {pdf} does not occur inside {link-to-pdf}, so the entries
    // can be replaced in whatever order the hash gives them.
    auto substituted = [&](QString text) {
        for (auto file = files.begin(); file != files.end(); ++file)
            text.replace(file.key(), folder.filePath(file.value()));
        return text;
    };
    for (QString& argument : arguments)
        argument = substituted(argument);
    for (auto file = files.begin(); file != files.end(); ++file)
        errors.replace(QRegularExpression::escape(file.key()),
            QRegularExpression::escape(folder.filePath(file.value())));

    const QString stdoutFile = stdoutTo.isEmpty() ? QString() : substituted(stdoutTo);
    QString program = QStringLiteral(ORVELAN_SHEET);
    if (stdoutTo == u"closed") {
        // The shell closes descriptor 1 and then becomes the tool through exec, so the exit status
        // is the tool's own. The program is passed as $0 and its arguments as "$@", which keeps
        // paths with spaces or other special characters out of the script text.
        arguments = QStringList { u"-c"_s, u"exec \"$0\" \"$@\" >&-"_s, program } + arguments;
        program = u"/bin/sh"_s;
    }
    const Run run = runTool(
        arguments,
        [&stdoutTo, &stdoutFile](QProcess& process) {
            // Appending matters: opened for plain writing, the schedule or the earlier PDF would
            // be emptied before the tool could see that it is the same file, and the check of its
            // content would fail.
            if (!stdoutTo.isEmpty() && stdoutTo != u"closed")
                process.setStandardOutputFile(stdoutFile, QIODevice::Append);
        },
        program);
    QTEST(run.exitCode, "exitCode");
    QVERIFY2(QRegularExpression(errors).match(run.errors).hasMatch(), qUtf8Printable(run.errors));

    // The state a run leaves when it writes nothing. A row of the data has to name only what
    // differs from this.
    Places expected { { u"{schedule}"_s, u"schedule"_s }, { u"{pdf}"_s, u"earlier"_s },
        { u"{csv}"_s, u"earlier"_s }, { u"{new}"_s, u"missing"_s }, { u"stdout"_s, u"empty"_s } };
#ifndef Q_OS_WIN
    // A FIFO that has a reader is expected to deliver nothing unless the row says otherwise. FIFOs
    // without a reader are not looked at, since opening one for reading would wait for a writer.
    for (const auto& [fifo, reader] : readers)
        expected[fifo] = u"empty"_s;
#endif
    // Entries of the row replace the defaults of the same name.
    expected.insert(afterwards);
    for (auto place = expected.begin(); place != expected.end(); ++place) {
        QByteArray bytes;
        // When standard output went to a file, run.output is empty, which agrees with the default;
        // what was added to the file shows in that file's own entry.
        if (place.key() == u"stdout")
            bytes = run.output;
#ifndef Q_OS_WIN
        else if (readers.count(place.key()))
            bytes = readers[place.key()]->finish();
#endif
        else
            bytes = contents(folder.filePath(files[place.key()]));
        QVERIFY2(kindOf(bytes, scheduleBytes, manyRowCount) == place.value(),
            qUtf8Printable(place.key() + u" holds "_s + kindOf(bytes, scheduleBytes, manyRowCount)
                + u", not "_s + place.value()));
    }

#ifndef Q_OS_WIN
    // A tool that writes a temporary file and renames it over its target would have turned a
    // device into a regular file. The same goes for the links below: the file behind one may be
    // replaced, but not the link itself.
    for (const QString& device : { u"{null}"_s, u"{full}"_s })
        QVERIFY2(isCharacterDevice(folder.filePath(files[device])), qUtf8Printable(device));
    for (const QString& link : { u"{link-to-pdf}"_s, u"{link-to-new}"_s, u"{link-to-schedule}"_s })
        QVERIFY2(QFileInfo(folder.filePath(files[link])).isSymLink(), qUtf8Printable(link));
#endif
    // No temporary file left behind, and nothing else made but what the run wrote.
    QStringList made = fixture;
    // {new} is the one name a run may add to the folder. Put at the end of the list, it has to be
    // sorted into place before the comparison with a listing by name.
    if (expected[u"{new}"_s] != u"missing")
        made << files[u"{new}"_s];
    made.sort();
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        made);
}

// Rows for what a user's environment can do to Qt's start. The expected status and messages are
// the same as in a sound environment, except where the PDF needs a platform plugin and there is
// none.
void SheetToolTest::platform_data()
{
    // {schedule} and {pdf} as in run(); the environment's changes are NAME=VALUE or -NAME to
    // remove it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("plugins"); // Qt finds its platform plugins
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // a regular expression for the whole of stderr
    // About the PDF alone. The row that writes only a table says false although its run succeeds,
    // because the earlier PDF has to stay.
    QTest::addColumn<bool>("written");

    const QStringList help { u"--help"_s };
    const QStringList run { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s };
    // Both display variables are removed, so that the xcb platform could not start even on a
    // machine with a desktop. A tool that followed QT_QPA_PLATFORM would fail here.
    const QStringList xcb { u"QT_QPA_PLATFORM=xcb"_s, u"-DISPLAY"_s, u"-WAYLAND_DISPLAY"_s };
    const QStringList bogus { u"QT_QPA_PLATFORM=bogus"_s };
    const QStringList offscreen { u"QT_QPA_PLATFORM=offscreen"_s };
    // Set but empty, which is a case of its own beside a variable that is not set.
    const QStringList empty { u"QT_QPA_PLATFORM="_s };

    QTest::newRow("--help with xcb and no display") << help << xcb << true << 0 << u"^$"_s << false;
    QTest::newRow("--help with a misspelt platform")
        << help << bogus << true << 0 << u"^$"_s << false;
    QTest::newRow("--help on offscreen") << help << offscreen << true << 0 << u"^$"_s << false;
    QTest::newRow("--help with the platform set empty")
        << help << empty << true << 0 << u"^$"_s << false;
    QTest::newRow("a run with xcb and no display") << run << xcb << true << 0 << u"^$"_s << true;
    QTest::newRow("a run with a misspelt platform") << run << bogus << true << 0 << u"^$"_s << true;
    QTest::newRow("a run on offscreen") << run << offscreen << true << 0 << u"^$"_s << true;
    QTest::newRow("a run with the platform set empty")
        << run << empty << true << 0 << u"^$"_s << true;
    QTest::newRow("a run with no XDG_RUNTIME_DIR, as under cron or sudo")
        << run << QStringList { u"-XDG_RUNTIME_DIR"_s } << true << 0 << u"^$"_s << true;
    QTest::newRow("a run with no font folder given")
        << run << QStringList { u"-QT_QPA_FONTDIR"_s } << true << 0 << u"^$"_s << true;
    // The message must be the one about the option. If Qt were started before the command line is
    // read, the misspelt platform could end the run first.
    QTest::newRow("a bad command line with a misspelt platform")
        << run + QStringList { u"--pages"_s } << bogus << true << 64
        << exactly(u"orvelan-sheet: 不认识的选项 --pages\n用 orvelan-sheet --help 查看用法。\n"_s)
        << false;
    QTest::newRow("--help without Qt's platform plugins")
        << help << QStringList() << false << 0 << u"^$"_s << false;
    QTest::newRow("a bad command line without Qt's platform plugins")
        << QStringList { u"{schedule}"_s } << QStringList() << false << 64
        << exactly(u"orvelan-sheet: 缺少输出：用 -o 给出 PDF 计算书，或用 --csv 给出结果表\n"
                   u"用 orvelan-sheet --help 查看用法。\n"_s)
        << false;
    QTest::newRow("a results table alone needs no platform plugin, and starts none")
        << QStringList { u"{schedule}"_s, u"--csv"_s, u"{table}"_s } << QStringList() << false << 0
        << u"^$"_s << false;
    // The only row with status 69. The pattern fixes the tool's own words and the core of Qt's,
    // and leaves open what Qt puts around them, but it allows no second line.
    QTest::newRow("a run without Qt's platform plugins ends with Qt's reason")
        << run << QStringList() << false << 69
        << u"^orvelan-sheet: 无法启动 Qt 的 offscreen 平台：[^\\n]*"
           u"no Qt platform plugin could be initialized[^\\n]*\\n$"_s
        << false;
}

// The tool picks its own platform, and what needs no Qt (the help, a wrong command line) starts
// none: a desktop's QT_QPA_PLATFORM or a broken Qt stops neither.
void SheetToolTest::platform()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, plugins);
    QFETCH(QString, errors);
    QFETCH(bool, written);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString schedulePath = folder.filePath(u"水泵表.csv"_s);
    const QString pdf = folder.filePath(u"计算书.pdf"_s);
    write(schedulePath, schedule);
    write(pdf, earlier);
    for (QString& argument : arguments)
        argument.replace(u"{schedule}"_s, schedulePath)
            .replace(u"{pdf}"_s, pdf)
            .replace(u"{table}"_s, folder.filePath(u"结果.csv"_s));

    // A copy of the tool beside a qt.conf that sends Qt to look for its plugins where there are
    // none, as where a package left them out.
    QString program = QStringLiteral(ORVELAN_SHEET);
    // Qt reads a qt.conf that lies in the folder of the program, hence the copy: writing one
    // beside the real tool would affect the other tests. The plugin folder it names is not
    // created.
    if (!plugins) {
#ifdef QT_STATIC
        QSKIP("a static Qt has its platform plugins linked in, so none can be missing");
#endif
        const QString copy = folder.filePath(QFileInfo(program).fileName());
        QVERIFY(QFile::copy(program, copy));
        write(folder.filePath(u"qt.conf"_s),
            "[Paths]\nPlugins=" + QFile::encodeName(folder.filePath(u"没有插件"_s)) + "\n");
        program = copy;
    }

    const Run run = runTool(
        arguments,
        [&environment](QProcess& process) {
            // setProcessEnvironment() replaces the whole environment, so the changes are applied
            // to a copy of the test's own. Starting from an empty one would also take away what
            // the tool needs to find its libraries.
            QProcessEnvironment changed = QProcessEnvironment::systemEnvironment();
            // A leading minus sign removes the variable. Otherwise the name ends at the first
            // equals sign and the rest is the value, so "QT_QPA_PLATFORM=" sets an empty value.
            for (const QString& change : environment) {
                if (change.startsWith(u'-'))
                    changed.remove(change.sliced(1));
                else
                    changed.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
            }
            process.setProcessEnvironment(changed);
        },
        program);
    QTEST(run.exitCode, "exitCode");
    QVERIFY2(QRegularExpression(errors).match(run.errors).hasMatch(), qUtf8Printable(run.errors));
    if (arguments == QStringList { u"--help"_s })
        QVERIFY2(run.output.startsWith("用法：orvelan-sheet"), run.output.left(80).constData());
    if (written)
        QVERIFY(isWholePdf(contents(pdf)));
    else
        QCOMPARE(contents(pdf), earlier);
}

// The lines on progress go to standard error and are written by hand as patterns, with the braces
// escaped so that progress() finds the placeholders in the same form as after escape().
void SheetToolTest::progress_data()
{
    // {schedule}, {pdf} and {csv} as in run(); {name} in the errors is a file's path, and the
    // figures of rate and time are left open.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // a regular expression for the whole of stderr

    // 2/2 are the two rows of the schedule. The rate is optional in the pattern and the figures
    // are open, as both depend on the speed of the machine. A table's rate counts rows, 行, and a
    // PDF's counts pages, 页.
    const QString tableDone = u"\\{csv\\}: 2/2 行(，每秒 [0-9.]+ 行)?，用时 [0-9.]+ 秒\\n"_s;
    const QString pdfDone = u"\\{pdf\\}: 2/2 行(，每秒 [0-9.]+ 页)?，用时 [0-9.]+ 秒\\n"_s;
    const QString stdoutDone = u"标准输出: 2/2 行(，每秒 [0-9.]+ 页)?，用时 [0-9.]+ 秒\\n"_s;

    QTest::newRow("--progress on a pipe ends each output with its figures") << QStringList {
        u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--csv"_s, u"{csv}"_s, u"--progress"_s
    } << QString() << 0 << u'^' + tableDone + pdfDone + u'$';
    // The patterns are joined in the order of the output: files first, then a stream, although -o
    // stands before --csv in the arguments.
    QTest::newRow("a stream is written after the files, so its figures come last")
        << QStringList { u"{schedule}"_s, u"-o"_s, u"-"_s, u"--csv"_s, u"{csv}"_s, u"--progress"_s }
        << QString() << 0 << u'^' + tableDone + stdoutDone + u'$';
    // The table's figures are reported because its rows were all done before the stream failed;
    // this row makes no statement on whether the file was committed.
    QTest::newRow("a stream that fails has its error in place of its figures") << QStringList {
        u"{schedule}"_s, u"-o"_s, u"{full}"_s, u"--csv"_s, u"{csv}"_s, u"--progress"_s
    } << u"posix"_s << 73 << u'^' + tableDone + u"\\{full\\}: 无法写出：磁盘已满\\n$"_s;
    QTest::newRow("without --progress a pipe gets no progress")
        << QStringList { u"{schedule}"_s, u"-o"_s, u"{pdf}"_s, u"--csv"_s, u"{csv}"_s } << QString()
        << 0 << u"^$"_s;
}

void SheetToolTest::progress()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, errors);
#ifdef Q_OS_WIN
    if (platform == u"posix")
        QSKIP("needs /dev/full");
#endif

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QHash<QString, QString> files { { u"{schedule}"_s, folder.filePath(u"水泵表.csv"_s) },
        { u"{pdf}"_s, folder.filePath(u"计算书.pdf"_s) },
        { u"{csv}"_s, folder.filePath(u"结果.csv"_s) } };
#ifndef Q_OS_WIN
    // The full path this time, since the entries of this map are used as they are and not joined
    // to the folder.
    files[u"{full}"_s] = deviceLike(folder, u"full"_s, 7);
#endif
    write(files[u"{schedule}"_s], schedule);
    for (QString& argument : arguments) {
        for (auto file = files.begin(); file != files.end(); ++file)
            argument.replace(file.key(), file.value());
    }
    for (auto file = files.begin(); file != files.end(); ++file)
        errors.replace(
            QRegularExpression::escape(file.key()), QRegularExpression::escape(file.value()));

    const Run run = runTool(arguments);
    QTEST(run.exitCode, "exitCode");
    QVERIFY2(QRegularExpression(errors).match(run.errors).hasMatch(), qUtf8Printable(run.errors));
}

// A 6-spring set, 1680 kg pump and 1643 kg base, its pump's centre of gravity 150 mm along the
// base's length on a 1800 × 900 mm rectangle: xg = 1680 × 150 / 3323 = 75.83 mm, and the three
// supports along each side carry 3323 / 6 + 3323 · xg · x / (4 × 900²) for x = −900, 0, 900, that
// is 483.83, 553.83 and 623.83 kg, deflecting 623.83 / 30 = 20.79 mm at most.
void SheetToolTest::aLayoutGivesTheLoadsSupportBySupport_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("cell");
    QTest::newRow("the heaviest support, at full precision")
        << 0 << u"最大支座荷载（kg）"_s << u"623.833333333333"_s;
    QTest::newRow("the lightest") << 0 << u"最小支座荷载（kg）"_s << u"483.833333333333"_s;
    QTest::newRow("the largest deflection")
        << 0 << u"最大支座变形（mm）"_s << u"20.7944444444444"_s;
    // 623.83 kg is over the rated 600 kg, while the equal share, 3323 / 6 = 553.83 kg, is within
    // it. The two rows show that one check can fail where the other holds.
    QTest::newRow("the heaviest support against the rated load")
        << 0 << titleOf(CheckId::heaviestWithinRated) << u"不满足"_s;
    QTest::newRow("where the equal share holds")
        << 0 << titleOf(CheckId::loadWithinRated) << u"满足"_s;
    // P-6B gives the six points of P-6's rectangle as a list in place of Lx and Ly, and must come
    // to the same load.
    QTest::newRow("a list of points, quoted, read as the layout")
        << 1 << u"最大支座荷载（kg）"_s << u"623.833333333333"_s;
    QTest::newRow("no layout leaves the support columns blank")
        << 2 << u"最大支座荷载（kg）"_s << QString();
    QTest::newRow("nor any verdict on supports")
        << 2 << titleOf(CheckId::noSupportLiftsOff) << QString();
    // P-5 has N = 5 and three points. A verdict on its supports is impossible, but the schedule
    // can still be read, so the run ends with status 0 and without a message.
    QTest::newRow("a list of another count than N cannot be checked, and is no fault of the file")
        << 3 << titleOf(CheckId::noSupportLiftsOff) << u"无法校核"_s;
}

void SheetToolTest::aLayoutGivesTheLoadsSupportBySupport()
{
    QFETCH(int, row);
    QFETCH(QString, header);
    QFETCH(QString, cell);
    QTemporaryDir folder;
    const QString schedule = folder.filePath(u"layout.csv"_s);
    // The columns cover both ways to give a layout: Lx and Ly for a rectangle, and a quoted list
    // of points whose commas would otherwise split it into several cells.
    write(schedule,
        "设备编号,W1,W2,N,K,D,n,Wo,Ws,δmax,H,Lx,Ly,x1,y1,支座坐标\n"
        "P-6,1680,1643,6,30,0.04,1450,600,900,40,291,1800,900,150,0,\n"
        "P-6B,1680,1643,6,30,0.04,1450,600,900,40,291,,,150,0,"
        "\"-900,-450;0,-450;900,-450;-900,450;0,450;900,450\"\n"
        "P-4,1680,1643,4,20,0.04,1450,1000,1350,50,291,,,,,\n"
        "P-5,1680,1643,5,20,0.04,1450,1000,1350,50,291,,,150,0,\"0,0;100,0;0,100\"\n");
    const QString pdf = folder.filePath(u"sheet.pdf"_s);
    const QString csv = folder.filePath(u"results.csv"_s);
    const Run run = runTool({ schedule, u"-o"_s, pdf, u"--csv"_s, csv });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QString());
    const auto table = tableOf(contents(csv));
    QCOMPARE(table.size(), 4);
    QVERIFY2(table[row].contains(header), qUtf8Printable(u"no column "_s + header));
    QCOMPARE(table[row].value(header), cell);
#ifdef Q_OS_LINUX // where poppler-utils reads it back
    // The pages are the same for all rows of the data, so their text is read back once.
    if (row != 0)
        return;
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, { pdf, u"-"_s });
    QVERIFY(pdftotext.waitForFinished(60'000) && pdftotext.exitCode() == 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(u' ');
    for (const QString& expected : { u"五、支座荷载"_s, u"623.8kg"_s, u"553.8kg"_s, u"483.8kg"_s,
             u"重心"_s, u"刚度中心"_s, u"Lx=1800mm"_s, u"Pmax=623.8kg"_s, u"摇摆振动未计入"_s })
        QVERIFY2(text.contains(expected), qUtf8Printable(expected));
#endif
}

using Figures = QList<double>;

// A schedule of sets with the rigid body's data, its columns headed by symbols and captions: M-1
// the window's set on four corners, centred, whose six modes have closed forms (evaluated with
// bc at 40 digits, test_rigid_body_modes); M-2 a pump 250 mm along and 120 mm across off the
// centre of six springs, where every mode couples, with the figures of an independent 6 × 6
// solution (tests/rigid_body_reference.cpp); M-3 M-1 at a lowest speed of 347 rpm, where its
// rocking about y has λ6 = 347 / 60 / 4.09602 = 1.412; M-4 a height alone; M-5 none of it.
const QByteArray modesSchedule
    = "设备编号,W1,W2,N,K,D,n,n_min,Lx,Ly,x1,y1,x2,y2,水泵重心高度（z1）,z2,Bx,地台宽度,"
      "地台厚度（Bt）,ax,ay,机组外形高度 (mm),Kh/K\n"
      "M-1,1680,1643,4,20,0.04,1450,,1800,900,0,0,0,0,600,100,2000,1000,200,1400,600,800,0.8\n"
      "M-2,1680,1643,6,20,0.04,1450,,2000,900,250,-120,30,20,650,100,2200,1100,200,1500,700,900,"
      "0.8\n"
      "M-3,1680,1643,4,20,0.04,1450,347,1800,900,0,0,0,0,600,100,2000,1000,200,1400,600,800,0.8\n"
      "M-4,1680,1643,4,20,0.04,1450,,1800,900,0,0,,,600,,,,,,,,\n"
      "M-5,1680,1643,4,20,0.04,1450,,1800,900,0,0,,,,,,,,,,,\n";

// Rows 0 to 4 are M-1 to M-5. An empty list of frequencies means that the cells for them have to
// be blank.
void SheetToolTest::theRigidBodysModes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Figures>("frequencies"); // f1 … f6, Hz; none where there are no modes
    QTest::addColumn<QString>("isolated"); // the verdict of 各振型均隔振
    QTest::addColumn<QString>("printed"); // on its pages, without white space

    // The third, 2.445869 Hz, is the purely vertical mode and equals the natural frequency that
    // the results table gives for P-1, which has the same weights and springs.
    const Figures closedForms { 1.6587753138268579490, 2.0207782389668541989, 2.4458691369823131143,
        3.7798894518169066791, 3.9940438838338818716, 4.0960176140307382804 };
    // At 1450 rpm the disturbance is 24.1667 Hz, so the smallest ratio belongs to the highest
    // mode: 24.1667 / 4.09602 = 5.900.
    QTest::newRow("a centred set's six modes are the closed forms")
        << 0 << closedForms << u"满足"_s << u"n=1450rpm时各振型λi≥5.900>√2，均隔振"_s;
    QTest::newRow("an eccentric set's are the independent solution's")
        << 1
        << Figures { 1.91127133340836, 2.34230395053776, 2.9568195038456, 4.11545201921563,
               4.34156595469112, 4.37467129800736 }
        << u"满足"_s << u"n=1450rpm时各振型中频率比最小的为第6振型"_s;
    // The same set as M-1, so the same frequencies: the speed changes the ratios and the verdict,
    // not the modes. 1.412 is just below √2 = 1.4142, where isolation begins.
    QTest::newRow("at a lowest speed of 347 rpm the rocking mode resonates, and is named")
        << 2 << closedForms << u"不满足"_s
        << u"nmin=347rpm时第6振型（绕横轴摇摆）λ6=1.412≤√2（η6="_s;
    QTest::newRow("a height alone cannot be checked, and says what is missing")
        << 3 << Figures {} << u"无法校核"_s
        << u"刚体振动数据不完整，缺少z2、Bx、By、Bt、ax、ay、az、Kh/K"_s;
    // The empty text is found in any page, so the search of the PDF says nothing for this row.
    // That M-5 has no such section follows from the count of sections under row 0.
    QTest::newRow("none of the data: no modes, no verdict")
        << 4 << Figures {} << QString() << QString();
}

void SheetToolTest::theRigidBodysModes()
{
    QFETCH(int, row);
    QFETCH(Figures, frequencies);
    QFETCH(QString, isolated);
    QFETCH(QString, printed);
    // One run fills both the table and the text of the pages for all the rows. The text is kept
    // without white space, and the texts expected in the data are written that way.
    if (modesResultsTable.isEmpty()) {
        QTemporaryDir folder;
        const QString schedule = folder.filePath(u"modes.csv"_s);
        const QString pdf = folder.filePath(u"modes.pdf"_s);
        const QString csv = folder.filePath(u"results.csv"_s);
        write(schedule, modesSchedule);
        const Run run = runTool({ schedule, u"-o"_s, pdf, u"--csv"_s, csv });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());
        modesResultsTable = contents(csv);
#ifdef Q_OS_LINUX // where poppler-utils reads it back
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, { pdf, u"-"_s });
        QVERIFY(pdftotext.waitForFinished(60'000) && pdftotext.exitCode() == 0);
        modesText = QString::fromUtf8(pdftotext.readAllStandardOutput())
                        .remove(QRegularExpression(u"\\s"_s));
#endif
    }
    const auto table = tableOf(modesResultsTable);
    QCOMPARE(table.size(), 5);
    const QHash<QString, QString>& cells = table[row];
    for (int i = 0; i < 6; ++i) {
        const QString header = u"刚体振型频率（f%1）"_s.arg(i + 1);
        QVERIFY2(cells.contains(header), qUtf8Printable(u"no column "_s + header));
        // The header was looked for first, so a blank cell is a column that exists and says
        // nothing, and not one that is missing.
        if (frequencies.isEmpty()) {
            QCOMPARE(cells.value(header), QString());
            continue;
        }
        const double f = textToNumber(cells.value(header));
        // The tolerance is relative, about 4e-12 Hz at 4 Hz. It leaves room for the rounding to 15
        // digits in the table and in the figures expected for M-2, and for little else.
        QVERIFY2(std::fabs(f - frequencies[i]) <= 1e-12 * frequencies[i],
            qUtf8Printable(header + u" = "_s + cells.value(header)));
    }
    QCOMPARE(cells.value(titleOf(CheckId::modesIsolate), u"(no column)"_s), isolated);
    // The smallest ratio has to be there exactly when there are modes, so a table with modes but
    // no ratio fails as much as the reverse.
    QCOMPARE(cells.value(u"最小振型频率比（λi,min）"_s).isEmpty(), frequencies.isEmpty());
#ifdef Q_OS_LINUX
    QVERIFY2(modesText.contains(printed), qUtf8Printable(printed));
    // Four of the five: M-1 to M-3 with their modes, and M-4, whose section says what is missing.
    // All of them have a layout, so the supports are section five and this is section six.
    if (row == 0) {
        // Every set with any of the data has the section, after its supports.
        QCOMPARE(modesText.count(u"六、刚体振动（六自由度）"_s), 4);
        for (int i = 0; i < 6; ++i)
            QVERIFY(modesText.contains(printedValue(QuantityId::modeFrequency, frequencies[i])));
    }
#endif
}

// Columns of the rigid body's data that a schedule has but leaves blank change nothing: the same
// pages and the same results table as the schedule without them.
void SheetToolTest::blankRigidBodyColumnsChangeNothing()
{
    QTemporaryDir folder;
    // Both rows have eleven fields, the second with its four layout columns blank, so that a set
    // with supports and one without are both compared.
    const QByteArray rows[]
        = { "P-1,1680,1643,4,20,0.04,1450,1800,900,150,0", "P-2,1680,1643,4,20,0.04,1450,,,," };
    QByteArray without = "设备编号,W1,W2,N,K,D,n,Lx,Ly,x1,y1\n";
    QByteArray with = "设备编号,W1,W2,N,K,D,n,Lx,Ly,x1,y1,z1,z2,地台长度（Bx）,By,Bt,ax,ay,az,"
                      "水平刚度比（Kh/K）\n";
    for (const QByteArray& row : rows) {
        without += row + '\n';
        // Nine commas for the nine columns that the longer header adds, which gives each row a
        // blank cell under every one of them.
        with += row + ",,,,,,,,,\n";
    }
    QStringList texts;
    QList<QByteArray> tables;
    for (const QByteArray& schedule : { without, with }) {
        // The list grows by one at the end of each round, so the files are numbered 0 and 1 and
        // the second run does not write over the first.
        const QString name = folder.filePath(u"schedule-%1.csv"_s.arg(tables.size()));
        write(name, schedule);
        const QString pdf = name + u".pdf"_s;
        const QString csv = name + u".results.csv"_s;
        const Run run = runTool({ name, u"-o"_s, pdf, u"--csv"_s, csv });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());
        tables << contents(csv);
#ifdef Q_OS_LINUX
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, { pdf, u"-"_s });
        QVERIFY(pdftotext.waitForFinished(60'000) && pdftotext.exitCode() == 0);
        texts << QString::fromUtf8(pdftotext.readAllStandardOutput());
#endif
    }
    // Compares the raw bytes, so that a difference in a blank cell, in quoting or in a line end
    // counts too.
    QCOMPARE(tables[1], tables[0]);
    // Where pdftotext is not used the list is empty. value() then returns empty texts for both,
    // and this check and the next hold without saying anything, where an index would go out of
    // range.
    QCOMPARE(texts.value(1), texts.value(0));
    QVERIFY(!texts.value(0).contains(u"刚体振动"_s));
}

// The test itself needs no window system, since what draws is the tool in its own process. This
// main starts without one and so runs on a machine that has no display.
QTEST_GUILESS_MAIN(SheetToolTest)
#include "test_sheet_tool.moc"
