#include "calc/handlers.h"

#include "calc/isolation.h"
#include "runtime/numbers.h"
#include "runtime/runtime.h"

#include <array>

namespace {

// A field that cannot be read counts as the empty text, which reads as NaN.
double readNumber(const QWidget* window, QStringView box)
{
    return textToNumber(getControlText(window, box).value_or(QString()));
}

void writeNumber(QWidget* window, QStringView target, double value)
{
    setControlText(window, target, numberToText(value));
}

} // namespace

void onComputeClicked()
{
    QWidget* window = startWindow();
    // A braced initialiser is evaluated in order: W1, W2, N, K, D, n.
    const IsolationInputs inputs {
        .W1 = readNumber(window, u"编辑框1"),
        .W2 = readNumber(window, u"编辑框2"),
        .N = readNumber(window, u"编辑框4"),
        .K = readNumber(window, u"编辑框9"),
        .D = readNumber(window, u"编辑框11"),
        .n = readNumber(window, u"编辑框12"),
    };
    const IsolationResults results = computeIsolation(inputs);

    writeNumber(window, u"编辑框3", results.W0);
    writeNumber(window, u"标签11", results.W);
    writeNumber(window, u"标签27", results.delta); // the springs' compression depth
    writeNumber(window, u"标签31", results.f);
    writeNumber(window, u"标签33", results.delta); // the isolators' compression: the same δ
    writeNumber(window, u"标签35", results.fo);
    writeNumber(window, u"标签37", results.lambda);
    writeNumber(window, u"标签39", results.eta);
    writeNumber(window, u"标签41", results.T);
}

void onResetClicked()
{
    // A single space, not the empty text: every edit box by number, then every result label.
    constexpr std::array<QStringView, 20> fields { u"编辑框1", u"编辑框2", u"编辑框3", u"编辑框4",
        u"编辑框5", u"编辑框6", u"编辑框7", u"编辑框8", u"编辑框9", u"编辑框10", u"编辑框11",
        u"编辑框12", u"标签11", u"标签27", u"标签31", u"标签33", u"标签35", u"标签37", u"标签39",
        u"标签41" };
    QWidget* window = startWindow();
    for (const QStringView field : fields)
        setControlText(window, field, u" ");
}

void onExitClicked()
{
    destroyWindow(startWindow());
}
