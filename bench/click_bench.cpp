// Click to answer: a mouse click on "计算" until all nine result fields have been repainted,
// through the real window and its handler, against two floors, each waiting for the same repaints:
// the same click on the same button with a handler that only makes nine plain setText calls, so
// that the button repaints itself pressed and released as every click does; and the nine setText
// calls alone, without a click. Clicks and floors alternate.
//
//   orvelan_click_bench [CLICKS]
//
// Runs on the X display when there is one (DISPLAY set), otherwise on the offscreen platform.
#include "app/handlers.h"
#include "app/layout.h"
#include "bench/statistics.h"
#include "calc/isolation.h"
#include "model/numbers.h"
#include "runtime/runtime.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <array>
#include <chrono>
#include <cstdlib>

namespace {

// Waits, dispatching events, until each of the given widgets has painted once.
class RepaintWatch : public QObject {
public:
    void expect(const QList<QWidget*>& widgets)
    {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
            pending_.insert(widget);
        }
    }

    // False when some widget has not painted within a few seconds: its text did not change.
    bool wait()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pending_.isEmpty() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return pending_.isEmpty();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && pending_.remove(watched))
            watched->removeEventFilter(this);
        return false;
    }

private:
    QSet<QObject*> pending_;
};

// The nine texts a click writes for the given inputs.
std::array<QString, 9> resultTexts(const IsolationInputs& inputs)
{
    const IsolationResults r = computeIsolation(inputs);
    const std::array<double, 9> values { r.W0, r.W, r.delta, r.f, r.delta, r.fo, r.lambda, r.eta,
        r.T };
    std::array<QString, 9> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = numberToText(values[i]);
    return texts;
}

void setPlainText(QWidget* field, const QString& text)
{
    if (auto* box = qobject_cast<QLineEdit*>(field))
        box->setText(text);
    else
        static_cast<QLabel*>(field)->setText(text);
}

template <typename Action>
double microsecondsUntilRepainted(const QList<QWidget*>& fields, Action action)
{
    RepaintWatch watch;
    watch.expect(fields);
    const auto start = std::chrono::steady_clock::now();
    action();
    if (!watch.wait()) {
        std::fprintf(stderr, "a result field was not repainted\n");
        std::exit(1);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char* argv[])
{
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    auto* computeButton = window->findChild<QPushButton*>(QStringLiteral("按钮1"));
    QList<QWidget*> fields;
    for (QStringView name : resultFields)
        fields.append(window->findChild<QWidget*>(name.toString()));

    // Every write must change every field, or some would not repaint: the click writes the results
    // of the initial inputs, the floor those of a pump 1 kg heavier running 1 rpm faster, so each
    // undoes the other in all nine fields. The window opens showing the click's results.
    const std::array<QString, 9> otherTexts = resultTexts({ 1681, 1643, 4, 20, 0.04, 1451 });
    const auto writeOtherTexts = [&] {
        for (std::size_t f = 0; f < otherTexts.size(); ++f)
            setPlainText(fields[static_cast<qsizetype>(f)], otherTexts[f]);
    };
    microsecondsUntilRepainted(fields, writeOtherTexts);
    const auto click = [&] { QTest::mouseClick(computeButton, Qt::LeftButton); };
    // Which handler the button's click runs; switched between measurements, not within one.
    const auto onClick = [&](auto handler) {
        QObject::disconnect(computeButton, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(computeButton, &QPushButton::clicked, computeButton, handler);
    };
    std::vector<double> clickTimes, floorTimes, textFloorTimes;
    for (int i = 0; i < clicks + 20; ++i) {
        // Each write changes every field, so the floors take turns after a click each.
        onClick(onComputeClicked);
        const double first = microsecondsUntilRepainted(fields, click);
        onClick(writeOtherTexts);
        const double floor = microsecondsUntilRepainted(fields, click);
        onClick(onComputeClicked);
        const double second = microsecondsUntilRepainted(fields, click);
        const double textFloor = microsecondsUntilRepainted(fields, writeOtherTexts);
        if (i < 20)
            continue; // warm-up
        clickTimes.push_back(first);
        clickTimes.push_back(second);
        floorTimes.push_back(floor);
        textFloorTimes.push_back(textFloor);
    }

    std::printf("Click on 计算 to nine fields repainted, on %s: %d rounds of two clicks\n",
        qPrintable(QGuiApplication::platformName()), clicks);
    printSpread("  click, real handler", clickTimes, "us");
    std::printf("%-34s p99    %9.3f us\n", "", quantile(clickTimes, 0.99));
    printSpread("  click, nine setText as handler", floorTimes, "us");
    std::printf("%-34s p99    %9.3f us\n", "", quantile(floorTimes, 0.99));
    printSpread("  nine setText + repaint", textFloorTimes, "us");
    std::printf("%-34s p99    %9.3f us\n", "", quantile(textFloorTimes, 0.99));
    printRatio("  click / click with setText", { median(clickTimes) / median(floorTimes) }, 1.2);
    printRatio("  click / nine setText", { median(clickTimes) / median(textFloorTimes) });

    delete window;
    return 0;
}
