#include "app/layout.h"

#include "calc/handlers.h"

namespace {
constexpr Rgb black { 0, 0, 0 };
constexpr Rgb red { 255, 0, 0 };
constexpr Rgb white { 255, 255, 255 };
constexpr Rgb lightMagenta { 255, 168, 255 };

constexpr auto label = ControlKind::Label;
constexpr auto editBox = ControlKind::EditBox;
constexpr auto pushButton = ControlKind::PushButton;
} // namespace

constexpr ControlStyle captionStyle { .textColour = black };
constexpr ControlStyle unitStyle { .textColour = black };
constexpr ControlStyle resultLabelStyle { .textColour = red,
    .gradient = std::array { lightMagenta, white, lightMagenta },
    .overflow = Overflow::Elide };
constexpr ControlStyle headingStyle { .textColour = black,
    .font = FontDescription { u"Microsoft Sans Serif", 12, 400 } };
constexpr ControlStyle inputBoxStyle { .textColour = black, .background = lightMagenta };
constexpr ControlStyle resultBoxStyle { .textColour = red };
constexpr ControlStyle buttonStyle {};

// clang-format off
constexpr std::array<ControlLayout, 61> mainWindowLayout {{
    { u"标签1",   label,      192,   0, 110, 24, u"Orvelan",                 &headingStyle },

    { u"标签2",   label,       20,  30, 120, 20, u"水泵工作重量（W1）",        &captionStyle },
    { u"编辑框1", editBox,    140,  30,  70, 25, u"1680",                    &inputBoxStyle },
    { u"标签3",   label,      210,  30,  40, 20, u"kg",                      &unitStyle },
    { u"标签4",   label,       20,  60, 120, 20, u"惯性地台重量（W2）",        &captionStyle },
    { u"编辑框2", editBox,    140,  60,  70, 25, u"1643",                    &inputBoxStyle },
    { u"标签5",   label,      210,  60,  40, 20, u"kg",                      &unitStyle },
    { u"标签6",   label,       20,  90, 120, 20, u"总重量（W0）",              &captionStyle },
    { u"编辑框3", editBox,    140,  90,  70, 25, u"",                        &resultBoxStyle },
    { u"标签7",   label,      210,  90,  40, 20, u"kg",                      &unitStyle },
    { u"标签8",   label,       20, 120, 120, 20, u"弹簧数量（N）",             &captionStyle },
    { u"编辑框4", editBox,    140, 120,  70, 25, u"4",                       &inputBoxStyle },
    { u"标签9",   label,      210, 120,  40, 20, u"只",                      &unitStyle },
    { u"标签10",  label,       20, 150, 120, 20, u"每个弹簧工作荷载（W）",      &captionStyle },
    { u"标签11",  label,      140, 150,  70, 20, u"",                        &resultLabelStyle },
    { u"标签13",  label,      210, 150,  40, 20, u"kg",                      &unitStyle },
    { u"标签12",  label,       20, 180, 120, 20, u"弹簧选型型号（A）",          &captionStyle },
    { u"编辑框5", editBox,    140, 180,  70, 25, u"",                        &inputBoxStyle },
    { u"标签14",  label,       20, 210, 120, 20, u"额定工作荷载（Wo）",        &captionStyle },
    { u"编辑框6", editBox,    140, 210,  70, 25, u"1000",                    &inputBoxStyle },
    { u"标签15",  label,      210, 210,  40, 20, u"kg",                      &unitStyle },
    { u"标签16",  label,       20, 240, 120, 20, u"极限工作荷载（Ws）",        &captionStyle },
    { u"编辑框7", editBox,    140, 240,  70, 25, u"1000",                    &inputBoxStyle },
    { u"标签17",  label,      210, 240,  40, 20, u"kg",                      &unitStyle },
    { u"标签18",  label,       20, 270, 120, 20, u"最大工作变形量（δmax）",     &captionStyle },
    { u"编辑框8", editBox,    140, 270,  70, 25, u"50",                      &inputBoxStyle },
    { u"标签19",  label,      210, 270,  40, 20, u"mm",                      &unitStyle },

    { u"标签20",  label,      260,  30, 120, 20, u"刚度（K）",                 &captionStyle },
    { u"编辑框9", editBox,    380,  30,  70, 25, u"20",                      &inputBoxStyle },
    { u"标签21",  label,      450,  30,  40, 20, u"kg/mm",                   &unitStyle },
    { u"标签22",  label,      260,  60, 128, 20, u"减振器空载高度（H）",        &captionStyle },
    { u"编辑框10", editBox,   380,  60,  70, 25, u"291",                     &inputBoxStyle },
    { u"标签23",  label,      450,  60,  40, 20, u"mm",                      &unitStyle },
    { u"标签24",  label,      260,  90, 128, 20, u"阻尼比（D）",               &captionStyle },
    { u"编辑框11", editBox,   380,  90,  70, 25, u"0.04",                    &inputBoxStyle },
    { u"标签26",  label,      260, 120, 128, 20, u"弹簧压缩深度（δYY）",        &captionStyle },
    { u"标签27",  label,      380, 120,  70, 20, u"",                        &resultLabelStyle },
    { u"标签25",  label,      450, 120,  40, 20, u"mm",                      &unitStyle },
    { u"标签28",  label,      260, 150, 128, 20, u"设备转速（n）",             &captionStyle },
    { u"编辑框12", editBox,   380, 150,  70, 25, u"1450",                    &inputBoxStyle },
    { u"标签29",  label,      450, 150,  40, 20, u"rpm",                     &unitStyle },
    { u"标签30",  label,      260, 180, 128, 20, u"振动源干扰频率（f）",        &captionStyle },
    { u"标签31",  label,      380, 180,  70, 20, u"",                        &resultLabelStyle },
    { u"标签43",  label,      450, 180,  40, 20, u"Hz",                      &unitStyle },
    { u"标签32",  label,      260, 210, 128, 20, u"减振器压缩变形量（σ）",      &captionStyle },
    { u"标签33",  label,      380, 210,  70, 20, u"",                        &resultLabelStyle },
    { u"标签42",  label,      450, 210,  40, 20, u"mm",                      &unitStyle },
    { u"标签34",  label,      260, 240, 128, 20, u"减振器固有频率（fo）",       &captionStyle },
    { u"标签35",  label,      380, 240,  70, 20, u"",                        &resultLabelStyle },
    { u"标签44",  label,      450, 240,  40, 20, u"Hz",                      &unitStyle },
    { u"标签36",  label,      260, 270, 128, 20, u"频率比（λ）",               &captionStyle },
    { u"标签37",  label,      380, 270,  70, 20, u"",                        &resultLabelStyle },
    { u"标签38",  label,      260, 300, 120, 20, u"传递率（η）",               &captionStyle },
    { u"标签39",  label,      380, 300,  70, 20, u"",                        &resultLabelStyle },
    { u"标签45",  label,      450, 300,  40, 20, u"%",                       &unitStyle },
    { u"标签40",  label,      260, 330, 120, 20, u"隔振效率（T）",             &captionStyle },
    { u"标签41",  label,      380, 330,  70, 20, u"",                        &resultLabelStyle },
    { u"标签46",  label,      450, 330,  40, 20, u"%",                       &unitStyle },

    { u"按钮1",   pushButton,  20, 310,  60, 25, u"计算",                    &buttonStyle, onComputeClicked },
    { u"按钮2",   pushButton, 100, 310,  60, 25, u"重置",                    &buttonStyle, onResetClicked },
    { u"按钮3",   pushButton, 180, 310,  60, 25, u"退出",                    &buttonStyle, onExitClicked },
}};
// clang-format on

constexpr WindowLayout mainWindow {
    .title = u"Orvelan",
    .left = 50,
    .top = 50,
    .outerWidth = 503,
    .outerHeight = 389,
    .minimumClientWidth = 490,
    .minimumClientHeight = 350,
    .controls = mainWindowLayout,
};
