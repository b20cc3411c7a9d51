// Long use with hostile input: many clicks of 计算 and 重置 on the real window, with random texts
// of up to 10,000 characters in the six input boxes (numerals, fullwidth forms, any Unicode,
// control characters, NUL). Nothing may crash, every result must be a text numberToText can write,
// and the memory in use after the run must stay within a few percent of what it was after the first
// thousand clicks.
//
//   test_soak [CLICKS]      100000 unless given (the sanitizer build passes fewer)
#include "test_support.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <array>
#include <cmath>
#include <random>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVELAN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVELAN_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// Resident memory of this process, in KiB.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

class TextGenerator {
public:
    static constexpr int maximumLength = 10000;

    explicit TextGenerator(std::uint64_t seed)
        : random_(seed)
    {
    }

    void replaceOneOf(const std::array<QLineEdit*, 6>& boxes)
    {
        boxes[pick(static_cast<unsigned>(boxes.size()))]->setText(next());
    }

    QString longest() { return characters(maximumLength); }

    QString next()
    {
        if (pick(4) == 0) { // a well-formed numeral now and then, not only noise
            const QString numeral
                = QString::number(std::uniform_real_distribution<double>(-1e6, 1e6)(random_), 'g',
                    1 + static_cast<int>(pick(17)));
            return pick(3) == 0 ? u'\u3000' + numeral + u' ' : numeral;
        }
        // Lengths uniform in their logarithm, up to 100 characters, and one text in fifty up to
        // 10,000: laying out a long text is most of what a click costs here.
        const double longest = pick(50) == 0 ? maximumLength + 1 : 101;
        return characters(static_cast<qsizetype>(
            std::exp(std::uniform_real_distribution<double>(0, std::log(longest))(random_)) - 1));
    }

private:
    unsigned pick(unsigned count)
    {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random_);
    }

    QChar character()
    {
        static constexpr char16_t numeralParts[]
            = u"0123456789.+-eE ０１２３４５６７８９．＋－ｅＥ\u3000";
        switch (pick(8)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return QChar(numeralParts[pick(std::size(numeralParts) - 1)]);
        case 4:
            return QChar(static_cast<char16_t>(pick(0x20))); // control characters, NUL included
        case 5:
        case 6:
            return QChar(static_cast<char16_t>(0x4e00 + pick(0x5200))); // Chinese characters
        default:
            return QChar(
                static_cast<char16_t>(pick(0x10000))); // any UTF-16 unit, lone surrogates too
        }
    }

    QString characters(qsizetype count)
    {
        QString text;
        text.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            text += character();
        return text;
    }

    std::mt19937_64 random_;
};

// The toolkit keeps every font it falls back to and every glyph it has drawn. Laying out and
// drawing each UTF-16 unit once, before anything is measured, fills those caches, so that the
// memory compared below is the program's own and not the toolkit meeting a new script.
void primeFontCaches(const QFont& font)
{
    QImage canvas(4096, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setFont(font);
    for (char32_t first = 0; first < 0x10000; first += 256) {
        QString chunk;
        for (char32_t unit = first; unit < first + 256; ++unit)
            chunk += QChar(static_cast<char16_t>(unit));
        painter.drawText(0, 40, chunk);
    }
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

public:
    explicit SoakTest(int clicks)
        : clicks_(clicks)
    {
    }

private slots:
    void manyClicksWithHostileInput()
    {
        QWidget* window = openStartWindow();
        QVERIFY(window);
        auto* compute = controlNamed<QAbstractButton>(window, u"按钮1");
        auto* reset = controlNamed<QAbstractButton>(window, u"按钮2");
        TextGenerator texts(20261218);
        std::array<QLineEdit*, 6> boxes {};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = controlNamed<QLineEdit>(window, inputBoxes[i]);
        primeFontCaches(boxes[0]->font());
        // And the longest text in every box once, for the buffers that grow to the longest text
        // laid out so far and stay that size.
        for (QLineEdit* box : boxes)
            box->setText(texts.longest());
        QCoreApplication::processEvents();
        for (QLineEdit* box : boxes)
            box->setText(texts.next());

        long afterWarmUp = 0;
        for (int click = 1; click <= clicks_; ++click) {
            if (click % 10 == 0) {
                reset->click();
            } else {
                // One box a click gets a new text, the others keep theirs: laying out a long text
                // of arbitrary characters, most of them in no installed font, is what a click costs
                // here, and this way every text meets many clicks.
                texts.replaceOneOf(boxes);
                compute->click();
                for (const QStringView field : resultFields) {
                    const QString shown = getControlText(window, field).value_or(QString());
                    if (!isWrittenByNumberToText(shown))
                        QFAIL(qUtf8Printable(QStringLiteral("%1 shows \"%2\" after click %3")
                                                 .arg(field.toString(), shown.left(80))
                                                 .arg(click)));
                }
            }
            if (click % 100 == 0)
                QCoreApplication::processEvents(); // paint what the clicks wrote
            if (click == std::min(1000, clicks_))
                afterWarmUp = residentKiB();
            if (click % 10000 == 0)
                qInfo("after %d clicks: %ld KiB", click, residentKiB());
        }
        const long atEnd = residentKiB();
        qInfo("resident memory after %d clicks: %ld KiB; after %d: %ld KiB (%+.2f %%)",
            std::min(1000, clicks_), afterWarmUp, clicks_, atEnd,
            100.0 * static_cast<double>(atEnd - afterWarmUp) / static_cast<double>(afterWarmUp));
        QVERIFY(afterWarmUp > 0);
#if ORVELAN_ADDRESS_SANITIZER
        // AddressSanitizer holds freed memory back for a while to catch use after free, so the
        // resident size says nothing here; its leak check at exit takes the place of this bound.
#else
        // A leak of even 100 bytes a click would add about 10 MB over 100,000 clicks.
        QVERIFY2(static_cast<double>(atEnd) <= 1.05 * static_cast<double>(afterWarmUp),
            "memory grew by more than 5 % after the first thousand clicks");
#endif
        QVERIFY(closeStartWindow());
    }

private:
    int clicks_;
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    int clicks = 100000;
    QStringList testArguments { arguments.first() };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        bool isNumber = false;
        const int value = arguments[i].toInt(&isNumber);
        if (isNumber)
            clicks = value;
        else
            testArguments << arguments[i];
    }
    SoakTest test(clicks);
    return QTest::qExec(&test, testArguments);
}

#include "test_soak.moc"
