// The table of quantities as files and the window look things up in it: a header names exactly one
// field, and no two fields can be named by the same header.
#include "model/quantities.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<QuantityId>)

class QuantitiesTest : public QObject {
    Q_OBJECT

private slots:
    void headersNameTheirField_data();
    void headersNameTheirField();
    void noTwoFieldsShareAHeader();
    void boxesNameTheirQuantity_data();
    void boxesNameTheirQuantity();
};

void QuantitiesTest::headersNameTheirField_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<std::optional<QuantityId>>("field");
    using enum QuantityId;
    const std::optional<QuantityId> none;
    QTest::newRow("a symbol") << u"W1"_s << std::optional(W1);
    QTest::newRow("the window's caption") << u"水泵工作重量（W1）"_s << std::optional(W1);
    QTest::newRow("the capital N is the number of springs") << u"N"_s << std::optional(N);
    QTest::newRow("the small n is the speed") << u"n"_s << std::optional(n);
    QTest::newRow("a symbol in the wrong case names nothing") << u"w1"_s << none;
    QTest::newRow("spaces around a caption do no harm") << u"  刚度（K）\t"_s << std::optional(K);
    QTest::newRow("a line break a spreadsheet kept in the cell does no harm")
        << u"最大工作变形量\n（δmax）"_s << std::optional(deltaMax);
    QTest::newRow("the lowest speed, which the window lacks") << u"n_min"_s << std::optional(nMin);
    QTest::newRow("its caption") << u"设备最低转速（n_min）"_s << std::optional(nMin);
    QTest::newRow("an identification field by its name") << u"设备编号"_s << std::optional(tag);
    QTest::newRow("a result is no field a file fills") << u"总重量（W0）"_s << none;
    QTest::newRow("nor is the window's second deflection") << u"σ"_s << none;
    QTest::newRow("an empty header names nothing") << u" "_s << none;
    QTest::newRow("型号, as a catalogue heads its models, is the spring model")
        << u"型号"_s << std::optional(A);
    QTest::newRow("a catalogue's series is a remark it reads")
        << u"系列"_s << std::optional(series);
    QTest::newRow("the results table's column of where the spring came from is no field")
        << u"弹簧数据来源"_s << none;
    QTest::newRow("nor is a model's load share, which selection works out") << u"W/Wo"_s << none;
    QTest::newRow("a layout's dimension by its symbol") << u"Lx"_s << std::optional(Lx);
    QTest::newRow("the list of supports by its name")
        << u"支座坐标"_s << std::optional(supportPoints);
    QTest::newRow("a support's result is no field a file fills") << u"最大支座荷载（kg）"_s << none;
    QTest::newRow("ASCII brackets are the caption's fullwidth ones")
        << u"水泵工作重量(W1)"_s << std::optional(W1);
    QTest::newRow("a space before the brackets does not count")
        << u"刚度 (K)"_s << std::optional(K);
    QTest::newRow("nor do spaces inside them") << u"惯性地台重量（ W2 ）"_s << std::optional(W2);
    QTest::newRow("a symbol with its own unit") << u"W1 (kg)"_s << std::optional(W1);
    QTest::newRow("a symbol with its own unit in fullwidth brackets")
        << u"K（kg/mm）"_s << std::optional(K);
    QTest::newRow("a symbol with its unit and no space") << u"n(rpm)"_s << std::optional(n);
    QTest::newRow("the number of springs with its unit") << u"N（只）"_s << std::optional(N);
    QTest::newRow("the lowest speed with its unit") << u"n_min (rpm)"_s << std::optional(nMin);
    QTest::newRow("a symbol with another unit names nothing, not tons read as kg")
        << u"W1 (t)"_s << none;
    QTest::newRow("a unit in another case names nothing") << u"K (KG/MM)"_s << none;
    QTest::newRow("a unit on a quantity that has none names nothing") << u"D (-)"_s << none;
    QTest::newRow("empty brackets name nothing") << u"W1 ()"_s << none;
    QTest::newRow("a space inside a symbol still counts") << u"W 1"_s << none;
    QTest::newRow("however many spaces surround a symbol")
        << QString(10000, u' ') + u"W1"_s + QString(10000, u' ') << std::optional(W1);
}

void QuantitiesTest::headersNameTheirField()
{
    QFETCH(QString, header);
    QFETCH(std::optional<QuantityId>, field);
    QCOMPARE(fieldForHeader(header), field);
}

void QuantitiesTest::noTwoFieldsShareAHeader()
{
    QSet<QString> seen;
    for (const Quantity& quantity : quantities) {
        if (!namedByFiles(quantity))
            continue;
        QStringList headers { quantity.symbol.toString(), quantity.caption.toString() };
        for (const QStringView other : quantity.otherHeaders)
            headers << other.toString();
        if (!quantity.symbol.isEmpty() && !quantity.unit.isEmpty())
            headers << u"%1（%2）"_s.arg(quantity.symbol, quantity.unit);
        for (const QString& header : headers) {
            if (header.isEmpty())
                continue;
            QVERIFY2(!seen.contains(header), qUtf8Printable(header + u" names two fields"_s));
            seen.insert(header);
            // A header written other than in the form files are compared in would name nothing.
            QVERIFY2(fieldForHeader(header) == quantity.id,
                qUtf8Printable(header + u" does not name its own field"_s));
        }
        // A remark fills a catalogue's model, which only the catalogue's reader knows.
        QVERIFY2(quantity.field || quantity.text || quantity.role == QuantityRole::Remark,
            qUtf8Printable(quantity.caption.toString() + u" fills nothing"_s));
    }
}

void QuantitiesTest::boxesNameTheirQuantity_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption"); // of the quantity it shows; empty for none
    QTest::newRow("an input box") << u"编辑框9"_s << u"刚度（K）"_s;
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
    QCOMPARE(shown ? shown->caption.toString() : QString(), caption);
}

QTEST_GUILESS_MAIN(QuantitiesTest)
#include "test_quantities.moc"
