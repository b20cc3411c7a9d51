// Six arbitrary texts, separated by newlines in the input, typed into the six input boxes of the
// real window on the offscreen platform, then the real handler of 计算: nothing may crash, and
// every result field must show a text that numberToText can write.
#include "app/handlers.h"
#include "app/layout.h"
#include "runtime/runtime.h"
#include "test_support.h"

#include <QApplication>
#include <array>
#include <cstdint>
#include <cstdlib>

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
