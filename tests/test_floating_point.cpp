// The real program, started with floating-point traps enabled, survives a division by zero in
// 计算 and shows ∞ and NaN: start-up puts the floating-point environment into its default state.
#include <QProcess>
#include <QTest>

namespace {

QProcess* startLauncher(QObject* parent, bool selfCheck)
{
    auto* process = new QProcess(parent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (selfCheck)
        environment.insert(QStringLiteral("ORVELAN_TRAP_SELF_CHECK"), QStringLiteral("1"));
    // In the sanitizer build, let SIGFPE kill the process as it would otherwise, rather than have
    // the sanitizers report it and exit.
    for (const QString& sanitizer :
        { QStringLiteral("ASAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS") })
        environment.insert(
            sanitizer, environment.value(sanitizer) + QStringLiteral(":handle_sigfpe=0"));
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(TRAP_LAUNCHER), {});
    return process;
}

} // namespace

class FloatingPointTest : public QObject {
    Q_OBJECT

private slots:
    void trapsAreRealInTheLauncher()
    {
        QProcess* process = startLauncher(this, true);
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::CrashExit);
    }

    void divisionByZeroShowsInfinityAndNaN()
    {
        QProcess* process = startLauncher(this, false);
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);

        const QString shown = QString::fromUtf8(process->readAllStandardOutput());
        const QStringList expected { QStringLiteral("编辑框3=3323"), QStringLiteral("标签11=∞"),
            QStringLiteral("标签27=∞"), QStringLiteral("标签31=24.1666666666667"),
            QStringLiteral("标签33=∞"), QStringLiteral("标签35=0"), QStringLiteral("标签37=∞"),
            QStringLiteral("标签39=NaN"), QStringLiteral("标签41=NaN") };
        QCOMPARE(shown.split(u'\n', Qt::SkipEmptyParts), expected);
    }
};

QTEST_GUILESS_MAIN(FloatingPointTest)
#include "test_floating_point.moc"
