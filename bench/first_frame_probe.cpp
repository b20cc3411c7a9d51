// Linked into a program beside its own main, this reports the moment that program's first frame has
// been painted and flushed, then ends the process at once. The start-up benchmark links it into the
// real program and into a bare window, so that both are timed by the same hook.
//
// It prints "first-frame <steady clock, ns>" on standard output. The clock is the system's
// monotonic one, which the benchmark that started the process reads too.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

void reportAndExit()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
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
            QMetaObject::invokeMethod(this, &reportAndExit, Qt::QueuedConnection);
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
