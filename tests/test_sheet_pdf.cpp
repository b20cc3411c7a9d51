#include "sheet/calculation_sheet.h"
#include "sheet_pages/schedule_book.h"
#include "sheet_pages/sheet_document.h"
#include "sheet_pages/sheet_font.h"
#include "sheet_pages/sheet_page.h"
#include "test_support.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every text of a sheet value, in the order a page draws them.
QStringList textsOf(const CalculationSheet& sheet)
{
    QStringList texts { sheet.basis };
    for (const SheetInputLine& line : sheet.inputs)
        texts << line.caption << line.symbol << line.shown;
    for (const SheetResultLine& line : sheet.resultLines)
        texts << line.caption << line.formula << line.substituted << line.shown;
    texts << sheet.precisionNote;
    for (const SheetCheck& check : sheet.checks) {
        // The inputs' ranges that hold stand in one row, by their conditions.
        if (checkRow(check.id).aboutInputs && check.verdict == Verdict::Holds)
            texts << check.condition;
        else
            texts << check.title << check.condition << check.left << check.right
                  << levelText(check.level) << verdictText(check.verdict) << check.reason;
    }
    texts << sheet.conclusion;
    for (const StiffnessForTarget& target : sheet.stiffnessTargets)
        texts << target.headline << target.detail;
    texts << sheet.curve.note;
    texts.removeAll(QString());
    return texts;
}

// Where a sheet draws its curve, and on which of its pages: the same sheet laid out again, measured
// with the document's resolution.
SheetLayout layoutOf(const CalculationSheet& sheet)
{
    QBuffer buffer;
    QPdfWriter pdf(&buffer);
    setUpSheetPdf(pdf);
    const SheetFont font;
    PageTypesetter typesetter(pdf, font);
    return measureSheet(typesetter, sheet);
}

int pagesOf(const CalculationSheet& sheet)
{
    return layoutOf(sheet).pages;
}

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The book of the given sheets onto a device, after a summary of them when asked.
BookOutcome writeBook(
    QIODevice& device, const QList<CalculationSheet>& sheets, bool withSummary, int jobs = 1)
{
    BookRequest request;
    request.title = QStringLiteral("隔振计算书");
    request.sheetCount = sheets.size();
    request.summary = withSummary;
    request.jobs = jobs;
    request.sheetOf = [&sheets](qsizetype i) { return BookSheet { sheets[i] }; };
    return writeScheduleBook(device, request);
}

// Writes the book of the given sheets and returns its path.
QString writeDocument(const QTemporaryDir& directory, const QList<CalculationSheet>& sheets,
    bool withSummary, const QString& name = QStringLiteral("sheets.pdf"), int jobs = 1)
{
    QString path = directory.filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qUtf8Printable(path));
    if (writeBook(file, sheets, withSummary, jobs) != BookOutcome::Written || !file.commit())
        qFatal("writing %s failed", qUtf8Printable(path));
    return path;
}

QString pageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return QString::fromUtf8(
        runTool(u"pdftotext"_s, { u"-raw"_s, u"-f"_s, number, u"-l"_s, number, pdf, u"-"_s }));
}

// The centre of the pixels of a colour inside a box, or a null point when there are none.
QPointF centreOfColour(const QImage& image, const QRect& box, QRgb colour)
{
    double x = 0, y = 0;
    int count = 0;
    for (int row = box.top(); row <= box.bottom(); ++row)
        for (int column = box.left(); column <= box.right(); ++column) {
            const QRgb pixel = image.pixel(column, row);
            if (std::abs(qRed(pixel) - qRed(colour)) < 24
                && std::abs(qGreen(pixel) - qGreen(colour)) < 24
                && std::abs(qBlue(pixel) - qBlue(colour)) < 24) {
                x += column;
                y += row;
                ++count;
            }
        }
    return count < 8 ? QPointF() : QPointF(x / count + 0.5, y / count + 0.5);
}

} // namespace

class SheetPdfTest : public QObject {
    Q_OBJECT

private slots:
    void aScheduleReadsBack();
    void theSheetsAndTheirSummaryCarryTheSignatures_data();
    void theSheetsAndTheirSummaryCarryTheSignatures();
    void nothingBreaksAcrossLines_data();
    void nothingBreaksAcrossLines();
    void everyCellOfAColumnHasOneSize_data();
    void everyCellOfAColumnHasOneSize();
    void everyTextOfASheetReadsBack_data();
    void everyTextOfASheetReadsBack();
    void everyCharacterReadsBackInTheShippedFace();
    void aCharacterTheFaceLacksIsDrawnFromAnotherFace_data();
    void aCharacterTheFaceLacksIsDrawnFromAnotherFace();
    void theMarkedPointIsWhereTheCurveSays_data();
    void theMarkedPointIsWhereTheCurveSays();
    void summaryPages_data();
    void summaryPages();
    void aDeviceThatTakesNothingIsNotFinished();
    void pagesAreNumberedAcrossTheBook_data();
    void pagesAreNumberedAcrossTheBook();
    void theBookIsTheSameWhateverTheThreads();
    void aCancelledBookStops();
    void theSupportsGoOnOverThePagesTheyNeed_data();
    void theSupportsGoOnOverThePagesTheyNeed();

private:
    QTemporaryDir directory_;
};

void SheetPdfTest::aScheduleReadsBack()
{
    const QList<CalculationSheet> sheets { buildSheet(inputsWith({ u"tag=CHWP-01"_s })),
        buildSheet(inputsWith({ u"tag=HWP-2"_s, u"n=2900"_s, u"N=3"_s })) };
    const QString pdf = writeDocument(directory_, sheets, true);
    // The summary, then each sheet on the pages it takes.
    const int total = 1 + pagesOf(sheets[0]) + pagesOf(sheets[1]);
    const int secondStarts = 2 + pagesOf(sheets[0]);
    const QString of = u" 页 / 共 "_s + QString::number(total) + u" 页"_s;

    const QString info = QString::fromUtf8(runTool(u"pdfinfo"_s, { pdf }));
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+"_s + QString::number(total) + u"\\n"_s)),
        qUtf8Printable(info));
    QVERIFY2(info.contains(u"595 x 842 pts (A4)"_s), qUtf8Printable(info));
    QVERIFY2(info.contains(QRegularExpression(u"Title:\\s+隔振计算书\\n"_s)), qUtf8Printable(info));
    QVERIFY2(info.contains(QRegularExpression(u"Creator:\\s+Orvelan 1\\.0\\.0\\.0\\n"_s)),
        qUtf8Printable(info));

    const QString summary = pageText(pdf, 1);
    QVERIFY2(summary.contains(u"1 CHWP-01"_s) && summary.contains(u"2 HWP-2"_s),
        qUtf8Printable(summary));
    QVERIFY2(QString(summary).remove(u' ').remove(u'\n').contains(u"98.68—满足要求（有2条建议）"_s),
        qUtf8Printable(summary));
    QVERIFY2(summary.contains(u"第 1"_s + of), qUtf8Printable(summary));

    const QString second = pageText(pdf, secondStarts);
    QVERIFY2(second.contains(u"HWP-2"_s), qUtf8Printable(second));
    QVERIFY2(second.contains(u"隔振效率 T = (1 − η / 100) × 100"_s), qUtf8Printable(second));
    QVERIFY2(second.contains(u"= 99.60 %"_s), qUtf8Printable(second)); // T at 2900 rpm on 3 springs
    QVERIFY2(second.contains(u"Orvelan 1.0.0.0"_s), qUtf8Printable(second));
    QVERIFY2(
        second.contains(u"第 "_s + QString::number(secondStarts) + of), qUtf8Printable(second));
    QVERIFY2(pageText(pdf, total).contains(u"第 "_s + QString::number(total) + of),
        qUtf8Printable(pageText(pdf, total)));

    // One face only: no glyph fell back to another font, whose text layer might read back wrong.
    // Each part of the book embeds the glyphs it uses.
    const QStringList fonts
        = QString::fromUtf8(runTool(u"pdffonts"_s, { pdf })).trimmed().split(u'\n').mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts)
        QVERIFY2(font.contains(u"WenQuanYiMicroHei"_s), qUtf8Printable(font));
}

// Two sheets of one project, signed by different hands: each sheet ends with its own signature
// rows, and the summary carries the project, the date and every sheet's names.
void SheetPdfTest::theSheetsAndTheirSummaryCarryTheSignatures_data()
{
    QTest::addColumn<int>("page"); // 0 for the summary, else the last page of that sheet
    QTest::addColumn<QString>("shows"); // the page's text holds it, spaces aside
    QTest::newRow("the summary names the project") << 0 << u"工程名称水泵房改造"_s;
    QTest::newRow("and the sheets' date") << 0 << u"日期2026-12-01"_s;
    QTest::newRow("its signature rows gather every sheet's names")
        << 0 << u"计算张三、王五签名日期"_s;
    QTest::newRow("a row nobody is named for keeps its cells to sign and date")
        << 0 << u"审核签名日期"_s;
    QTest::newRow("advice left open is no failure in the summary's 结论")
        << 0 << u"满足要求（有2条建议）"_s;
    QTest::newRow("each sheet ends with its own signature rows") << 1 << u"计算张三签名日期"_s;
    QTest::newRow("校对 beneath 计算") << 1 << u"校对李四签名日期"_s;
    QTest::newRow("on the page of its last section, the curve, never alone")
        << 1 << u"四、传递率曲线与调整建议"_s;
    QTest::newRow("the second sheet names its own hands") << 2 << u"计算王五签名日期"_s;
    QTest::newRow("and has no checker where its data name none") << 2 << u"校对签名日期"_s;
}

void SheetPdfTest::theSheetsAndTheirSummaryCarryTheSignatures()
{
    QFETCH(int, page);
    QFETCH(QString, shows);
    QList<CalculationSheet> sheets;
    for (const QString& hand : { u"张三"_s, u"王五"_s }) {
        SheetInputs in = inputsWith({ u"tag=P-"_s + hand });
        in.identification.projectName = u"水泵房改造"_s;
        in.identification.date = u"2026-12-01"_s;
        in.identification.calculatedBy = hand;
        if (hand == u"张三"_s)
            in.identification.checkedBy = u"李四"_s;
        sheets << buildSheet(in);
    }
    const QString pdf = writeDocument(directory_, sheets, true, u"signed.pdf"_s);
    int number = 1;
    for (int sheet = 0; sheet < page; ++sheet)
        number += pagesOf(sheets[sheet]);
    const QString text = pageText(pdf, number);
    QVERIFY2(withoutSpaces(text).contains(shows), qUtf8Printable(text));
}

// Sheets whose reasons, notes and cells wrap: no line of their pages starts with a closing mark,
// nor with the unit of a number that ended the line before, nor inside a unit after its slash, nor
// with the "=" of a symbol that ended the line before.
void SheetPdfTest::nothingBreaksAcrossLines_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("the window's inputs") << QStringList {};
    QTest::newRow("a catalogue's spring with room to its limit") << QStringList { u"Wo=1250"_s,
        u"Ws=1688"_s, u"K=25"_s, u"δmax=60"_s, u"H=175"_s, u"Hs=85"_s };
    // Supports listed one by one: a rectangle's plan marks Ly upright, which the text layer reads
    // back a run of glyphs at a time, as though broken.
    QTest::newRow("a variable-speed pump on supports listed one by one")
        << QStringList { u"nmin=725"_s, u"points=0,0;900,0;1800,0;0,900;900,900;1800,900"_s,
               u"x1=1050"_s, u"y1=450"_s, u"N=6"_s, u"Hs=200"_s };
    QTest::newRow("everything fails")
        << QStringList { u"W1=-1"_s, u"K=abc"_s, u"D=2"_s, u"Wo=1"_s, u"Ws=0.5"_s, u"A="_s };
}

void SheetPdfTest::nothingBreaksAcrossLines()
{
    QFETCH(QStringList, edits);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    const QString pdf = writeDocument(directory_, { sheet }, false, u"breaks.pdf"_s);
    const QRegularExpression closing(u"^[，。；：）、]"_s);
    const QRegularExpression unitAfterNumber(u"^(kg|kN|N|mm|Hz|rpm|%)(\\b|/|（|）|，|$)"_s);
    for (int page = 1; page <= pagesOf(sheet); ++page) {
        const QStringList lines = pageText(pdf, page).split(u'\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            const QString before = lines[i - 1].trimmed();
            const QString where = u"page %1: “%2” ⏎ “%3”"_s.arg(page).arg(before, line);
            QVERIFY2(!closing.match(line).hasMatch(), qUtf8Printable(where));
            QVERIFY2(!(before.endsWith(u'/') && !line.isEmpty() && line[0].isLetter()),
                qUtf8Printable(where));
            // A worked line's values stand beneath its formula from its "=", after a bracket or a
            // figure; never after the symbol that the "=" belongs to.
            QVERIFY2(!(line.startsWith(u'=') && !before.isEmpty() && before.back().isLetter()),
                qUtf8Printable(where));
            QVERIFY2(!(!before.isEmpty() && before.back().isDigit()
                         && unitAfterNumber.match(line).hasMatch()),
                qUtf8Printable(where));
        }
    }
}

// A table's column is drawn at one size, that which its widest cell needs, rather than each cell
// at its own: the words under a column's head, starting where it starts, stand equally tall.
void SheetPdfTest::everyCellOfAColumnHasOneSize_data()
{
    QTest::addColumn<int>("page"); // 1 for the summary, 2 for the first page of the first sheet
    QTest::addColumn<QString>("head"); // the column's head, as the page writes it
    QTest::newRow("the summary's 结论: 满足 as small as 满足要求（有 2 条建议）") << 1 << u"结论"_s;
    QTest::newRow("the summary's equipment names, one long") << 1 << u"设备名称"_s;
    QTest::newRow("the checks' values") << 2 << u"计算值"_s;
    QTest::newRow("the checks' limits") << 2 << u"限值"_s;
    QTest::newRow("the checks' verdicts") << 2 << u"结论"_s;
}

void SheetPdfTest::everyCellOfAColumnHasOneSize()
{
    QFETCH(int, page);
    QFETCH(QString, head);
    QList<CalculationSheet> sheets;
    for (const QStringList& edits : { QStringList { u"tag=P-1"_s, u"W2=1700"_s, u"D=0.05"_s },
             QStringList { u"tag=P-2"_s }, QStringList { u"tag=P-3"_s, u"Wo=700"_s } }) {
        SheetInputs in = inputsWith(edits);
        in.identification.equipmentName = u"冷冻水循环泵（变频，一用一备）"_s;
        sheets << buildSheet(in);
    }
    sheets[0].identification.equipmentName = u"补水泵"_s;
    const QString pdf = writeDocument(directory_, sheets, true, u"columns.pdf"_s);
    const QString number = QString::number(page);
    const QString boxes = QString::fromUtf8(
        runTool(u"pdftotext"_s, { u"-bbox"_s, u"-f"_s, number, u"-l"_s, number, pdf, u"-"_s }));
    const QRegularExpression word(
        u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)<"_s);
    struct Word {
        double x, top, bottom;
        QString text;
    };
    QList<Word> words;
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        const auto found = match.next();
        words << Word { found.captured(1).toDouble(), found.captured(2).toDouble(),
            found.captured(3).toDouble(), found.captured(4) };
    }
    const auto headWord
        = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == head; });
    QVERIFY2(headWord != words.end(), qUtf8Printable(boxes));
    QList<double> heights;
    QStringList cells;
    for (const Word& w : words)
        if (std::fabs(w.x - headWord->x) < 0.5 && w.top > headWord->bottom) {
            heights << w.bottom - w.top;
            cells << w.text + u" "_s + QString::number(w.bottom - w.top);
        }
    QVERIFY2(heights.size() >= 3, qUtf8Printable(cells.join(u" | "_s)));
    const auto [least, most] = std::minmax_element(heights.begin(), heights.end());
    QVERIFY2(*most - *least < 0.01, qUtf8Printable(cells.join(u" | "_s)));
}

void SheetPdfTest::everyTextOfASheetReadsBack_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("the window's inputs with a lowest speed") << QStringList { u"nmin=980"_s };
    QTest::newRow("blank and mistyped fields")
        << QStringList { u"W1="_s, u"Wo=一千"_s, u"A="_s, u"nmin=slow"_s };
    QTest::newRow("zero springs, no speed, no damping")
        << QStringList { u"N=0"_s, u"n=0"_s, u"D= "_s };
    QTest::newRow("everything fails") << QStringList { u"W1=9000"_s, u"W2=100"_s, u"N=3"_s,
        u"K=200"_s, u"H=5"_s, u"δmax=1"_s, u"nmin=50"_s, u"n=400"_s };
}

void SheetPdfTest::everyTextOfASheetReadsBack()
{
    QFETCH(QStringList, edits);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    const QString pdf = writeDocument(directory_, { sheet }, false);
    const QString text
        = withoutSpaces(QString::fromUtf8(runTool(u"pdftotext"_s, { u"-raw"_s, pdf, u"-"_s })));
    QStringList expected = textsOf(sheet);
    const QString pages = QString::number(pagesOf(sheet));
    expected << u"一、输入数据"_s << u"二、计算过程"_s << u"三、校核"_s
             << u"四、传递率曲线与调整建议"_s << u"第1页/共"_s + pages + u"页"_s;
    for (const QString& piece : std::as_const(expected))
        QVERIFY2(text.contains(withoutSpaces(piece)),
            qUtf8Printable(u"not read back: "_s + piece + u"\n"_s + text));
}

void SheetPdfTest::everyCharacterReadsBackInTheShippedFace()
{
    // Every character that any sheet above and the page around it uses, on one page.
    QSet<QChar> characters;
    const QList<QStringList> variants { {}, { u"nmin=980"_s }, { u"W1="_s, u"Wo=x"_s },
        { u"N=0"_s, u"n=0"_s, u"D="_s },
        { u"W1=9000"_s, u"N=3"_s, u"H=5"_s, u"δmax=1"_s, u"nmin=50"_s, u"n=400"_s } };
    for (const QStringList& edits : variants)
        for (const QString& text : textsOf(buildSheet(inputsWith(edits))))
            for (const QChar c : text)
                characters.insert(c);
    for (const QChar c :
        u"一二三四、输入数据计算过程校核传递率曲线与调整建议第页共水泵惯性基础弹簧隔振计算书"
        u"工程名称设备编号设备名称弹簧选型型号计算人日期汇总表序号结论放大区频率比"
        u"曲线阻尼比达到目标隔振效率所需刚度按相同荷载弹簧数量阻尼比与转速在一侧反算"
        u"工作点最低转速类别条件计算值限值说明 (kg) (mm) (Hz) (%) 0123456789./"_s)
        characters.insert(c);
    characters.remove(u' ');
    QList<QChar> sorted = characters.values();
    std::sort(sorted.begin(), sorted.end());
    QString all;
    for (qsizetype i = 0; i < sorted.size(); ++i)
        all += (i % 40 == 39) ? QString(sorted[i]) + u'\n' : QString(sorted[i]);

    const SheetFont font;
    QVERIFY(font.isLoaded());
    const QRawFont face = QRawFont::fromFont(font.font(10));
    QCOMPARE(face.familyName(), u"WenQuanYi Micro Hei"_s);
    for (const QChar c : std::as_const(sorted))
        QVERIFY2(face.supportsCharacter(c), qUtf8Printable(u"the face lacks "_s + c));

    const QString path = directory_.filePath(u"characters.pdf"_s);
    {
        QPdfWriter pdf(path);
        QPainter painter(&pdf);
        painter.setFont(font.font(10));
        painter.drawText(
            QRectF(0, 0, pdf.width(), pdf.height()), Qt::AlignLeft | Qt::AlignTop, all);
    }
    const QString readBack = withoutSpaces(pageText(path, 1));
    QCOMPARE(readBack, withoutSpaces(all));
}

void SheetPdfTest::aCharacterTheFaceLacksIsDrawnFromAnotherFace_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<bool>("someFaceHasIt");
    // Armenian, Georgian and Ogham, which the sheet's face lacks and a system's faces often have;
    // an unassigned code point, which no face has.
    for (const QString& name : { u"Աբգ"_s, u"ანი"_s, u"ᚁᚂᚃ"_s }) {
        bool found = false;
        for (const QString& family : QFontDatabase::families()) {
            QFont font(family);
            font.setStyleStrategy(QFont::NoFontMerging);
            const QRawFont face = QRawFont::fromFont(font);
            found = found || std::all_of(name.cbegin(), name.cend(), [&face](QChar c) {
                return face.supportsCharacter(c);
            });
        }
        QTest::addRow("%s", qUtf8Printable(name)) << u"ZT-"_s + name << u"ZT-"_s + name << found;
    }
    QTest::newRow("a character no face has") << u"ZT-\u0378"_s << u"ZT-□"_s << true;
}

void SheetPdfTest::aCharacterTheFaceLacksIsDrawnFromAnotherFace()
{
    QFETCH(QString, model);
    QFETCH(QString, readBack);
    QFETCH(bool, someFaceHasIt);
    if (!someFaceHasIt)
        QSKIP("no face of this system has these characters");
    const CalculationSheet sheet = buildSheet(inputsWith({ u"A="_s + model }));
    const QString text = pageText(writeDocument(directory_, { sheet }, false), 1);
    QVERIFY2(text.contains(readBack), qUtf8Printable(text));
}

void SheetPdfTest::theMarkedPointIsWhereTheCurveSays_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("lowestSpeed");
    QTest::newRow("the window's inputs, λ near 10 on an axis to 100") << QStringList {} << false;
    QTest::newRow("a slow pump, λ 2 on an axis to 10") << QStringList { u"n=300"_s } << false;
    QTest::newRow("a variable-speed pump marks both points")
        << QStringList { u"nmin=700"_s } << true;
}

void SheetPdfTest::theMarkedPointIsWhereTheCurveSays()
{
    QFETCH(QStringList, edits);
    QFETCH(bool, lowestSpeed);
    const CalculationSheet sheet = buildSheet(inputsWith(edits));
    const QString pdf = writeDocument(directory_, { sheet }, false);
    const SheetLayout layout = layoutOf(sheet);
    const QString prefix = directory_.filePath(u"page"_s);
    const QString curvePage = QString::number(layout.curvePage);
    runTool(u"pdftoppm"_s,
        { u"-png"_s, u"-r"_s, u"144"_s, u"-f"_s, curvePage, u"-l"_s, curvePage, u"-singlefile"_s,
            pdf, prefix });
    const QImage page(prefix + u".png"_s);
    QCOMPARE(page.size(), QSize(1190, 1684)); // A4, 595 by 842 points, at 144 dots per inch

    constexpr double pixelsPerPoint = 2.0;
    const QRectF plot = layout.curvePlot;
    const QRect box(QPoint(int(plot.left() * pixelsPerPoint), int(plot.top() * pixelsPerPoint)),
        QPoint(int(plot.right() * pixelsPerPoint), int(plot.bottom() * pixelsPerPoint)));
    const CurveAxes axes = curveAxes(sheet.curve);
    // Where a point belongs on log–log axes, worked out here from the axes' ranges.
    auto expected = [&](const CurvePoint& point) {
        const double x = plot.left()
            + plot.width() * std::log(point.lambda / axes.lambdaFrom)
                / std::log(axes.lambdaTo / axes.lambdaFrom);
        const double y = plot.bottom()
            - plot.height() * std::log(point.eta / axes.etaFrom)
                / std::log(axes.etaTo / axes.etaFrom);
        return QPointF(x, y) * pixelsPerPoint;
    };
    auto check = [&](const std::optional<CurvePoint>& point, QRgb colour) {
        QVERIFY(point);
        const QPointF found = centreOfColour(page, box, colour);
        QVERIFY2(!found.isNull(), "no marker drawn");
        const QPointF want = expected(*point);
        QVERIFY2(QLineF(found, want).length() < 2.0,
            qPrintable(u"marker at %1,%2, point at %3,%4"_s.arg(found.x())
                           .arg(found.y())
                           .arg(want.x())
                           .arg(want.y())));
        // The curve's line runs through the marker: its colour just outside, on both sides.
        const QRect left(int(want.x()) - 14, int(want.y()) - 24, 8, 48);
        const QRect right(int(want.x()) + 6, int(want.y()) - 24, 8, 48);
        QVERIFY(!centreOfColour(page, left, qRgb(0x1f, 0x4e, 0x9c)).isNull());
        QVERIFY(!centreOfColour(page, right, qRgb(0x1f, 0x4e, 0x9c)).isNull());
    };
    check(sheet.curve.operating, qRgb(0xe0, 0x00, 0x60));
    if (lowestSpeed)
        check(sheet.curve.lowestSpeed, qRgb(0x00, 0x8a, 0x80));
}

void SheetPdfTest::summaryPages_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::newRow("no lines take no page") << 0 << 0;
    QTest::newRow("one line takes a page") << 1 << 1;
    QTest::newRow("a full page") << 40 << 1;
    QTest::newRow("one line more starts a second page") << 41 << 2;
    QTest::newRow("ten thousand pump sets") << 10000 << 250;
}

void SheetPdfTest::summaryPages()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QCOMPARE(summaryPageCount(lines), pages);
    if (lines == 0 || lines > 100)
        return;
    // The lines that the count says fit are drawn on exactly that many pages, numbered on.
    const CalculationSheet sheet = buildSheet(inputsWith({ u"tag=P"_s }));
    const QString path = writeDocument(
        directory_, QList<CalculationSheet>(lines, sheet), true, u"summary.pdf"_s, 2);
    const QString last = pageText(path, pages);
    QVERIFY2(last.contains(QString::number(lines) + u" P "_s), qUtf8Printable(last));
    QVERIFY2(!pageText(path, pages + 1).contains(u"汇总"_s), "a summary page too many");
}

void SheetPdfTest::aDeviceThatTakesNothingIsNotFinished()
{
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    QCOMPARE(writeBook(readOnly, { buildSheet(windowInputs()) }, true), BookOutcome::DeviceFailed);
}

void SheetPdfTest::pagesAreNumberedAcrossTheBook_data()
{
    QTest::addColumn<int>("sheets");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<int>("jobs");
    QTest::newRow("one sheet alone") << 1 << false << 1;
    QTest::newRow("a sheet after its summary") << 1 << true << 1;
    QTest::newRow("sheets in several parts, drawn by three threads") << 101 << true << 3;
}

// Every page carries its own number and the book's count, though the numbers are drawn after the
// pages, and the summary's pages come first though they are drawn last.
void SheetPdfTest::pagesAreNumberedAcrossTheBook()
{
    QFETCH(int, sheets);
    QFETCH(bool, summary);
    QFETCH(int, jobs);
    const CalculationSheet sheet = buildSheet(inputsWith({ u"tag=CHWP-01"_s }));
    const QString path = writeDocument(
        directory_, QList<CalculationSheet>(sheets, sheet), summary, u"numbered.pdf"_s, jobs);
    const int summaryPages = summary ? summaryPageCount(sheets) : 0;
    const int total = summaryPages + sheets * pagesOf(sheet);
    const QString info = QString::fromUtf8(runTool(u"pdfinfo"_s, { path }));
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+"_s + QString::number(total) + u"\\n"_s)),
        qUtf8Printable(info));
    const QString text = QString::fromUtf8(runTool(u"pdftotext"_s, { u"-raw"_s, path, u"-"_s }));
    const QStringList pages = text.split(u'\f');
    QVERIFY(pages.size() >= total);
    for (int page = 1; page <= total; ++page) {
        const QString number
            = u"第 %1 页 / 共 %2 页"_s.arg(QString::number(page), QString::number(total));
        QVERIFY2(pages[page - 1].contains(number),
            qUtf8Printable(number + u" missing from\n"_s + pages[page - 1]));
        QCOMPARE(pages[page - 1].contains(u"隔振计算汇总表"_s), page <= summaryPages);
    }
}

// A cancel from the progress stops the book: no sheet is begun past the parts under way, and the
// device holds no PDF to keep.
void SheetPdfTest::aCancelledBookStops()
{
    const CalculationSheet sheet = buildSheet(windowInputs());
    std::atomic<bool> cancel = false;
    std::atomic<int> built = 0;
    BookRequest request;
    request.sheetCount = 1000;
    request.jobs = 2;
    request.cancel = &cancel;
    request.sheetOf = [&](qsizetype) {
        ++built;
        return BookSheet { sheet };
    };
    request.progress = [&](qsizetype done, qsizetype) { cancel = done >= 1; };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QCOMPARE(writeScheduleBook(buffer, request), BookOutcome::Cancelled);
    QVERIFY2(built < 1000, qPrintable(QString::number(built)));
}

void SheetPdfTest::theSupportsGoOnOverThePagesTheyNeed_data()
{
    QTest::addColumn<int>("supports");
    QTest::addColumn<int>("pages"); // of the sheet
    QTest::newRow("six supports on a page after the curve's") << 6 << 4;
    QTest::newRow("sixty, whose table runs past one page") << 60 << 5;
    QTest::newRow("a thousand, the most a rectangle takes") << 1000 << 19;
}

// Every support's row is on a page whole, after the table's head on that page, every page has its
// number of the book's count, and the text after the table follows its last row.
void SheetPdfTest::theSupportsGoOnOverThePagesTheyNeed()
{
    QFETCH(int, supports);
    QFETCH(int, pages);
    const CalculationSheet sheet = buildSheet(inputsWith(
        { u"N=%1"_s.arg(supports), u"W1=%1"_s.arg(280 * supports), u"W2=%1"_s.arg(274 * supports),
            u"Lx=%1"_s.arg(150 * supports), u"Ly=1200"_s, u"x1=150"_s, u"y1=20"_s }));
    const QString path = writeDocument(directory_, { sheet }, false, u"supports.pdf"_s);
    QCOMPARE(layoutOf(sheet).pages, pages);
    const QStringList texts
        = QString::fromUtf8(runTool(u"pdftotext"_s, { u"-raw"_s, path, u"-"_s })).split(u'\f');
    QVERIFY(texts.size() >= pages);
    int next = 1; // the support whose row comes next
    int headsSeen = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString& text = texts[page - 1];
        QVERIFY2(
            text.contains(u"第 %1 页 / 共 %2 页"_s.arg(page).arg(pages)), qUtf8Printable(text));
        for (const QString& line : text.split(u'\n')) {
            if (line.startsWith(u"号 x (mm)"_s))
                ++headsSeen;
            const QRegularExpressionMatch row
                = QRegularExpression(u"^(\\d+) (-?[0-9.]+) (-?[0-9.]+) [0-9.]+ [0-9.]+ [0-9.]+ "_s)
                      .match(line);
            if (row.hasMatch() && row.captured(1).toInt() == next)
                ++next;
        }
    }
    QCOMPARE(next, supports + 1);
    QVERIFY2(headsSeen >= (supports > 60 ? 2 : 1), "the table's head is not on each page");
    QVERIFY(texts[pages - 1].contains(u"偏心荷载引起的摇摆振动未计入"_s));
    // The signature rows end the sheet on the page where the table's text ends.
    QVERIFY2(withoutSpaces(texts[pages - 1]).contains(u"审核签名日期"_s),
        qUtf8Printable(texts[pages - 1]));
}

// Threads change when a page is drawn, never what the file holds: only the time it was written
// differs.
void SheetPdfTest::theBookIsTheSameWhateverTheThreads()
{
    QList<CalculationSheet> sheets;
    for (int i = 0; i < 120; ++i)
        sheets << buildSheet(inputsWith({ u"tag=P-%1"_s.arg(i), u"n=%1"_s.arg(900 + 17 * i) }));
    auto bytesOf = [&](int jobs) {
        QFile file(writeDocument(directory_, sheets, true, u"jobs.pdf"_s, jobs));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the book back");
        QByteArray bytes = file.readAll();
        const qsizetype date = bytes.indexOf("/CreationDate (D:");
        return bytes.remove(date, bytes.indexOf(')', date) - date);
    };
    const QByteArray one = bytesOf(1);
    QVERIFY(one.startsWith("%PDF-1.4"));
    QCOMPARE(bytesOf(4), one);
    QCOMPARE(bytesOf(7), one);
}

QTEST_MAIN(SheetPdfTest)
#include "test_sheet_pdf.moc"
