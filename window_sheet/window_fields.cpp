#include "window_sheet/window_fields.h"

#include "runtime/runtime.h"

#include <array>

namespace {

struct FieldRow {
    QStringView caption; // the caption label
    QStringView value; // the edit box or result label
    QStringView unit; // the unit label; empty for a quantity without one
};

// In the order of the window: the inputs down the left column and then the right, then the
// results in the order 计算 writes them.
constexpr std::array<FieldRow, 20> fieldRows { {
    { u"标签2", u"编辑框1", u"标签3" },
    { u"标签4", u"编辑框2", u"标签5" },
    { u"标签8", u"编辑框4", u"标签9" },
    { u"标签12", u"编辑框5", u"" },
    { u"标签14", u"编辑框6", u"标签15" },
    { u"标签16", u"编辑框7", u"标签17" },
    { u"标签18", u"编辑框8", u"标签19" },
    { u"标签20", u"编辑框9", u"标签21" },
    { u"标签22", u"编辑框10", u"标签23" },
    { u"标签24", u"编辑框11", u"" },
    { u"标签28", u"编辑框12", u"标签29" },
    { u"标签6", u"编辑框3", u"标签7" },
    { u"标签10", u"标签11", u"标签13" },
    { u"标签26", u"标签27", u"标签25" },
    { u"标签30", u"标签31", u"标签43" },
    { u"标签32", u"标签33", u"标签42" },
    { u"标签34", u"标签35", u"标签44" },
    { u"标签36", u"标签37", u"" },
    { u"标签38", u"标签39", u"标签45" },
    { u"标签40", u"标签41", u"标签46" },
} };

QString textOf(const QWidget* window, QStringView control)
{
    return control.isEmpty() ? QString() : getControlText(window, control).value_or(QString());
}

SheetField fieldOf(const QWidget* window, QStringView box)
{
    return sheetFieldFromText(textOf(window, box));
}

} // namespace

SheetInputs sheetInputsOf(const QWidget* window)
{
    SheetInputs in;
    in.W1 = fieldOf(window, u"编辑框1");
    in.W2 = fieldOf(window, u"编辑框2");
    in.N = fieldOf(window, u"编辑框4");
    in.K = fieldOf(window, u"编辑框9");
    in.D = fieldOf(window, u"编辑框11");
    in.n = fieldOf(window, u"编辑框12");
    in.A = textOf(window, u"编辑框5");
    in.Wo = fieldOf(window, u"编辑框6");
    in.Ws = fieldOf(window, u"编辑框7");
    in.deltaMax = fieldOf(window, u"编辑框8");
    in.H = fieldOf(window, u"编辑框10");
    return in;
}

QString fieldTable(const QWidget* window)
{
    QString table;
    for (const FieldRow& row : fieldRows) {
        // A tab or line break typed into a field would split the table's cells.
        auto cell = [&](QStringView control) {
            return textOf(window, control).replace(u'\t', u' ').replace(u'\n', u' ');
        };
        table += cell(row.caption) + u'\t' + cell(row.value) + u'\t' + cell(row.unit) + u'\n';
    }
    return table;
}
