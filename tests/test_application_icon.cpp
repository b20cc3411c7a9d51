// What the application says of itself: the icon as Windows and the window system get it (the .ico
// file holds every size at 32 bits per pixel, and the running window carries every size, none
// scaled from another), and the toolkit's own texts in the window's language.
#include "app/application.h"
#include "window_test_support.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QtEndian>
#include <algorithm>

namespace {

QList<QSize> expectedSizes()
{
    QList<QSize> sizes;
    for (const QString& size : QStringLiteral(ORVELAN_ICON_SIZES).split(u','))
        sizes.append(QSize(size.toInt(), size.toInt()));
    return sizes;
}

struct IcoEntry {
    QSize size;
    int bitsPerPixel = 0; // read from the image itself, not the directory, which may leave it 0
};

template <typename T> T readLittleEndian(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Reads the directory of an .ico file and the header of each image it points to: a PNG (8-bit
// RGBA counts as 32 bits) or a BITMAPINFOHEADER.
std::optional<QList<IcoEntry>> readIco(const QByteArray& bytes)
{
    if (bytes.size() < 6 || readLittleEndian<quint16>(bytes, 0) != 0
        || readLittleEndian<quint16>(bytes, 2) != 1)
        return std::nullopt;
    const int count = readLittleEndian<quint16>(bytes, 4);
    QList<IcoEntry> entries;
    for (int i = 0; i < count; ++i) {
        const qsizetype directory = 6 + 16 * i;
        if (bytes.size() < directory + 16)
            return std::nullopt;
        const auto side = [](quint8 byte) { return byte == 0 ? 256 : int(byte); };
        const auto offset = readLittleEndian<quint32>(bytes, directory + 12);
        if (bytes.size() < qsizetype(offset) + 40)
            return std::nullopt;
        IcoEntry entry { QSize(
            side(quint8(bytes[directory])), side(quint8(bytes[directory + 1]))) };
        if (bytes.mid(offset, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) {
            const bool rgba8 = bytes[offset + 24] == 8 && bytes[offset + 25] == 6;
            entry.bitsPerPixel = rgba8 ? 32 : 0;
        } else {
            entry.bitsPerPixel = readLittleEndian<quint16>(bytes, offset + 14);
        }
        entries.append(entry);
    }
    return entries;
}

} // namespace

class ApplicationIconTest : public QObject {
    Q_OBJECT

private slots:
    void windowsIconHoldsEverySizeInFullColour()
    {
        QFile file(QStringLiteral(ORVELAN_ICO_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qUtf8Printable(file.fileName()));
        const auto entries = readIco(file.readAll());
        QVERIFY(entries);

        QList<QSize> sizes;
        for (const IcoEntry& entry : *entries) {
            sizes.append(entry.size);
            QCOMPARE(entry.bitsPerPixel, 32);
        }
        QCOMPARE(sizes, expectedSizes());
    }

    void runningWindowCarriesEverySize()
    {
        describeApplication();
        QWidget* window = openStartWindow();
        QVERIFY(window);

        const QIcon icon = window->windowIcon();
        QList<QSize> sizes = icon.availableSizes();
        std::sort(
            sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, expectedSizes());
        for (const QSize& size : expectedSizes()) {
            const QImage picture = icon.pixmap(size, 1.0).toImage();
            QCOMPARE(picture.size(), size);
            QVERIFY(picture.hasAlphaChannel());
        }
        QVERIFY(closeStartWindow());
    }

    // An edit box's own menu is the toolkit's, and reads in Chinese like the window around it.
    void editBoxMenuReadsInChinese()
    {
        describeApplication();
        QWidget* window = openStartWindow();
        QVERIFY(window);
        auto* box = controlNamed<QLineEdit>(window, u"编辑框1");
        QVERIFY(box);

        const QMenu* menu = box->createStandardContextMenu(); // the box's child, gone with it
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts.append(action->text().section(u'\t', 0, 0)); // less the shortcut
        QVERIFY2(texts.contains(QStringLiteral("复制(&C)")), qUtf8Printable(texts.join(u" | ")));
        QVERIFY2(texts.contains(QStringLiteral("粘贴(&P)")), qUtf8Printable(texts.join(u" | ")));
        QVERIFY(closeStartWindow());
    }
};

QTEST_MAIN(ApplicationIconTest)
#include "test_application_icon.moc"
