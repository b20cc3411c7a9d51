#include "app/handlers.h"

#include "app/layout.h"
#include "calc/isolation.h"
#include "model/numbers.h"
#include "model/quantities.h"
#include "runtime/runtime.h"

namespace {

// A field that cannot be read counts as the empty text, which reads as NaN.
double readNumber(const QWidget* window, QuantityId input)
{
    return textToNumber(getControlText(window, quantity(input).box).value_or(QString()));
}

bool isResultLabel(const ControlLayout& control)
{
    return control.style == &resultLabelStyle;
}

} // namespace

void onComputeClicked()
{
    QWidget* window = startWindow();
    // A braced initialiser is evaluated in order: W1, W2, N, K, D, n.
    const IsolationInputs inputs {
        .W1 = readNumber(window, QuantityId::W1),
        .W2 = readNumber(window, QuantityId::W2),
        .N = readNumber(window, QuantityId::N),
        .K = readNumber(window, QuantityId::K),
        .D = readNumber(window, QuantityId::D),
        .n = readNumber(window, QuantityId::n),
    };
    const IsolationResults results = computeIsolation(inputs);

    // Every result that has a field, in the table's order: W0, W, δ, f, σ (δ again), fo, λ, η, T.
    for (const Quantity& result : quantities) {
        if (result.role == QuantityRole::Result && !result.box.isEmpty())
            setControlText(window, result.box, numberToText(results.*result.result));
    }
}

void onResetClicked()
{
    // A single space, not the empty text: every edit box in the order of their numbers, which is
    // the layout's, then every result label likewise.
    QWidget* window = startWindow();
    for (const ControlLayout& control : mainWindowLayout) {
        if (control.kind == ControlKind::EditBox)
            setControlText(window, control.name, u" ");
    }
    for (const ControlLayout& control : mainWindowLayout) {
        if (isResultLabel(control))
            setControlText(window, control.name, u" ");
    }
}

void onExitClicked()
{
    destroyWindow(startWindow());
}
