// Linked into a program beside its own main, this reports the moment that program's first frame has
// been painted, flushed and taken in by the display server, then ends the process at once. The
// start-up benchmark links it into the real program and into a bare window, so that both are timed
// by the same hook.
//
// It prints "first-frame <steady clock, ns>" on standard output. The clock is the system's
// monotonic one, which the benchmark that started the process reads too.
//
// With ORVELAN_FIRST_FRAME_CAPTURE=PREFIX in its environment (bench/compare_first_frames.sh sets
// it), it instead writes what the first frame put on the screen, as the display server holds it,
// to PREFIX.frame (a header line, then the raw ARGB32 pixels) and the icon the window carries to
// PREFIX.icon, then prints "first-frame-window <id>" and waits for standard input to close, so that
// the script can read the window's properties from the server while the window still exists.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

void writeImage(QFile& file, const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    file.write(
        QByteArray::number(pixels.width()) + ' ' + QByteArray::number(pixels.height()) + '\n');
    for (int y = 0; y < pixels.height(); ++y)
        file.write(reinterpret_cast<const char*>(pixels.constScanLine(y)),
            static_cast<qint64>(pixels.width()) * 4);
}

void captureAndWait(QWidget* window, const QString& prefix)
{
    QFile frame(prefix + QStringLiteral(".frame"));
    QFile icon(prefix + QStringLiteral(".icon"));
    if (!frame.open(QIODevice::WriteOnly) || !icon.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s.frame or .icon\n", qPrintable(prefix));
        _exit(1);
    }
    // Read back from the display server (on X, the window's pixels on the screen), not from the
    // widget, which would paint itself again.
    writeImage(frame, window->screen()->grabWindow(window->winId()).toImage());
    const QIcon windowIcon = window->windowIcon();
    for (const QSize& size : windowIcon.availableSizes())
        writeImage(icon, windowIcon.pixmap(size).toImage());
    frame.close();
    icon.close();
    std::printf("first-frame-window %llu\n", static_cast<unsigned long long>(window->winId()));
    std::fflush(stdout);
    char ignored[64];
    while (read(STDIN_FILENO, ignored, sizeof ignored) > 0) { }
    _exit(0);
}

void reportAndExit(QWidget* window)
{
    // The frame has been handed to the display server; a round trip makes sure that it has taken
    // it in, as a user would see it.
    QGuiApplication::sync();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const QString capture = qEnvironmentVariable("ORVELAN_FIRST_FRAME_CAPTURE");
    if (!capture.isEmpty())
        captureAndWait(window, capture);
    std::printf("first-frame %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
    _exit(0); // nothing after the first frame is being measured
}

// A top-level widget paints before its children and the backing store is flushed once they are all
// painted, within the same event. A call queued from the window's first paint therefore runs once
// the whole frame is on its way to the screen.
class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            auto* window = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this, [window] { reportAndExit(window); }, Qt::QueuedConnection);
        }
        return false;
    }
};

void installFirstFrameProbe()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstFrameProbe(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameProbe)
