// The real program, started as its own main starts it, with floating-point traps turned on before
// main runs, as a host process or a library might leave them; and then, once the window is up,
// clicks 计算 with zero springs, prints the nine result fields and clicks 退出. The program resets
// the floating-point environment first thing, so the divisions by zero and the invalid operations
// that follow must show as ∞ and NaN instead of killing the process. test_floating_point runs it.
//
// With ORVELAN_TRAP_SELF_CHECK set, it divides by zero itself right after enabling the traps, to
// show that the traps are real: the process must then die of SIGFPE.
#include "app/start_up.h"
#include "runtime/runtime.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <cfenv>
#include <cstdio>
#include <cstdlib>

namespace {

const bool trapsEnabled = [] {
    feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    if (std::getenv("ORVELAN_TRAP_SELF_CHECK")) {
        volatile double zero = 0.0;
        std::printf("%g\n", 1.0 / zero);
    }
    return true;
}();

void clickComputeWithNoSprings()
{
    QWidget* window = startWindow();
    window->findChild<QLineEdit*>(QStringLiteral("编辑框4"))->setText(QStringLiteral("0"));
    window->findChild<QAbstractButton*>(QStringLiteral("按钮1"))->click();
    for (const QStringView field : resultFields)
        std::printf("%s=%s\n", qPrintable(field.toString()),
            qPrintable(getControlText(window, field).value_or(QStringLiteral("(none)"))));
    std::fflush(stdout);
    window->findChild<QAbstractButton*>(QStringLiteral("按钮3"))->click();
}

void scheduleClicks()
{
    // Queued: runs once main has shown the window and entered the event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), &clickComputeWithNoSprings, Qt::QueuedConnection);
}

} // namespace

int main(int argc, char* argv[])
{
    return runApplication(argc, argv);
}

Q_COREAPP_STARTUP_FUNCTION(scheduleClicks)
