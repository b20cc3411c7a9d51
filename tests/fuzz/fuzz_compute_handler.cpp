// Six arbitrary texts, separated by newlines in the input, typed into the six input boxes of the
// real window on the offscreen platform, then the real handler of 计算: nothing may crash, and
// every result field must show a text that numberToText can write.
#include "app/layout.h"
#include "calc/handlers.h"
#include "result_text.h"
#include "runtime/runtime.h"

#include <QApplication>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::array<QStringView, 6> inputBoxes { u"编辑框1", u"编辑框2", u"编辑框4", u"编辑框9",
    u"编辑框11", u"编辑框12" };
constexpr std::array<QStringView, 9> resultFields { u"编辑框3", u"标签11", u"标签27", u"标签31",
    u"标签33", u"标签35", u"标签37", u"标签39", u"标签41" };

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv); // lives as long as the fuzzing process
    loadStartWindow(mainWindow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input
        = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList texts = input.split(u'\n');
    QWidget* window = startWindow();
    for (std::size_t i = 0; i < inputBoxes.size(); ++i)
        setControlText(window, inputBoxes[i],
            static_cast<qsizetype>(i) < texts.size() ? texts[static_cast<qsizetype>(i)]
                                                     : QString());
    onComputeClicked();
    for (const QStringView field : resultFields)
        if (!isWrittenByNumberToText(getControlText(window, field).value_or(QString())))
            std::abort();
    return 0;
}
