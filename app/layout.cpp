/*
 * Describes the main window as constant data: colours feed styles, and each row of the table gives
 * a control's name, kind, place, size, starting text, a pointer to its style and, for a button,
 * its click handler. Captions, units and field names come from the quantity table, so the
 * handlers, which look fields up by those same names, find the controls created here. Positions
 * are absolute, and the window's minimum client size follows from them: the rightmost units end at
 * 450 + 40 = 490, the lowest row at 330 + 20 = 350. The count 61 is also part of the header's
 * declaration, so both change together when a row is added or removed.
 */
#include "app/layout.h"

#include "app/handlers.h"
#include "model/quantities.h"

namespace {
constexpr Rgb black { 0, 0, 0 };
constexpr Rgb red { 255, 0, 0 };
constexpr Rgb white { 255, 255, 255 };
// Shared by the input boxes' background and both ends of the result labels' gradient, so a change
// here recolours both.
constexpr Rgb lightMagenta { 255, 168, 255 };

// Short names for the kinds, which keep each control of the table on one line.
constexpr auto label = ControlKind::Label;
constexpr auto editBox = ControlKind::EditBox;
constexpr auto pushButton = ControlKind::PushButton;

// The captions, the units and the names of the fields are the quantities' own.
using enum QuantityId;
// Evaluated while compiling, since the table is constexpr; quantity() must therefore stay usable
// in constant expressions. The view owns no characters and relies on the quantity's text lasting
// as long as the table.
constexpr QStringView caption(QuantityId id)
{
    return quantity(id).caption;
}
// A, D and λ have no unit control in the table, so their rows hold only a caption and a value.
constexpr QStringView unit(QuantityId id)
{
    return quantity(id).unit;
}
// This name ties a control to its quantity: onComputeClicked reads and writes fields by
// quantity(id).box. A value control named by a literal instead would lose that link as soon as the
// two texts differed.
constexpr QStringView box(QuantityId id)
{
    return quantity(id).box;
}
} // namespace

constexpr ControlStyle captionStyle { .textColour = black };
// Equal in value to captionStyle but a separate object, so units can be restyled without touching
// the captions.
constexpr ControlStyle unitStyle { .textColour = black };
// The address of this object matters as well as its value: onResetClicked recognises a result
// label by comparing its style pointer with this one. A label given an equal copy would look the
// same but keep its old number after a reset.
constexpr ControlStyle resultLabelStyle { .textColour = red,
    .gradient = std::array { lightMagenta, white, lightMagenta },
    .overflow = Overflow::Elide };
// The one style here that names a font; the others leave that member at its default.
constexpr ControlStyle headingStyle { .textColour = black,
    .font = FontDescription { u"Microsoft Sans Serif", 12, 400 } };
// Marks the fields meant for typing, which is more than the calculation reads: A, Wo, Ws, δmax and
// H carry this style too, but onComputeClicked takes only W1, W2, N, K, D and n.
constexpr ControlStyle inputBoxStyle { .textColour = black, .background = lightMagenta };
// Used by W0 alone, a result shown in an edit box instead of a label. Computing fills it by name
// like the other results, and a reset clears it in the pass over edit boxes, which goes by kind
// and not by style.
constexpr ControlStyle resultBoxStyle { .textColour = red };
// Sets nothing, so buttons keep the defaults of ControlStyle; the rows still need an object to
// point to.
constexpr ControlStyle buttonStyle {};

// clang-format off
constexpr std::array<ControlLayout, 61> mainWindowLayout {{
    { u"标签1",         label,      192,   0, 110, 24, u"Orvelan",       &headingStyle },

    { u"标签2",         label,       20,  30, 120, 20, caption(W1),      &captionStyle },
    { box(W1),        editBox,    140,  30,  70, 25, u"1680",          &inputBoxStyle },
    { u"标签3",         label,      210,  30,  40, 20, unit(W1),         &unitStyle },
    { u"标签4",         label,       20,  60, 120, 20, caption(W2),      &captionStyle },
    { box(W2),        editBox,    140,  60,  70, 25, u"1643",          &inputBoxStyle },
    { u"标签5",         label,      210,  60,  40, 20, unit(W2),         &unitStyle },
    { u"标签6",         label,       20,  90, 120, 20, caption(W0),      &captionStyle },
    { box(W0),        editBox,    140,  90,  70, 25, u"",              &resultBoxStyle },
    { u"标签7",         label,      210,  90,  40, 20, unit(W0),         &unitStyle },
    { u"标签8",         label,       20, 120, 120, 20, caption(N),       &captionStyle },
    { box(N),         editBox,    140, 120,  70, 25, u"4",             &inputBoxStyle },
    { u"标签9",         label,      210, 120,  40, 20, unit(N),          &unitStyle },
    { u"标签10",        label,       20, 150, 120, 20, caption(W),       &captionStyle },
    { box(W),         label,      140, 150,  70, 20, u"",              &resultLabelStyle },
    { u"标签13",        label,      210, 150,  40, 20, unit(W),          &unitStyle },
    { u"标签12",        label,       20, 180, 120, 20, caption(A),       &captionStyle },
    { box(A),         editBox,    140, 180,  70, 25, u"",              &inputBoxStyle },
    { u"标签14",        label,       20, 210, 120, 20, caption(Wo),      &captionStyle },
    { box(Wo),        editBox,    140, 210,  70, 25, u"1000",          &inputBoxStyle },
    { u"标签15",        label,      210, 210,  40, 20, unit(Wo),         &unitStyle },
    { u"标签16",        label,       20, 240, 120, 20, caption(Ws),      &captionStyle },
    { box(Ws),        editBox,    140, 240,  70, 25, u"1000",          &inputBoxStyle },
    { u"标签17",        label,      210, 240,  40, 20, unit(Ws),         &unitStyle },
    { u"标签18",        label,       20, 270, 120, 20, caption(deltaMax), &captionStyle },
    { box(deltaMax),  editBox,    140, 270,  70, 25, u"50",            &inputBoxStyle },
    { u"标签19",        label,      210, 270,  40, 20, unit(deltaMax),   &unitStyle },

    { u"标签20",        label,      260,  30, 120, 20, caption(K),       &captionStyle },
    { box(K),         editBox,    380,  30,  70, 25, u"20",            &inputBoxStyle },
    { u"标签21",        label,      450,  30,  40, 20, unit(K),          &unitStyle },
    { u"标签22",        label,      260,  60, 128, 20, caption(H),       &captionStyle },
    { box(H),         editBox,    380,  60,  70, 25, u"291",           &inputBoxStyle },
    { u"标签23",        label,      450,  60,  40, 20, unit(H),          &unitStyle },
    { u"标签24",        label,      260,  90, 128, 20, caption(D),       &captionStyle },
    { box(D),         editBox,    380,  90,  70, 25, u"0.04",          &inputBoxStyle },
    { u"标签26",        label,      260, 120, 128, 20, caption(delta),   &captionStyle },
    { box(delta),     label,      380, 120,  70, 20, u"",              &resultLabelStyle },
    { u"标签25",        label,      450, 120,  40, 20, unit(delta),      &unitStyle },
    { u"标签28",        label,      260, 150, 128, 20, caption(n),       &captionStyle },
    { box(n),         editBox,    380, 150,  70, 25, u"1450",          &inputBoxStyle },
    { u"标签29",        label,      450, 150,  40, 20, unit(n),          &unitStyle },
    { u"标签30",        label,      260, 180, 128, 20, caption(f),       &captionStyle },
    { box(f),         label,      380, 180,  70, 20, u"",              &resultLabelStyle },
    { u"标签43",        label,      450, 180,  40, 20, unit(f),          &unitStyle },
    { u"标签32",        label,      260, 210, 128, 20, caption(sigma),   &captionStyle },
    { box(sigma),     label,      380, 210,  70, 20, u"",              &resultLabelStyle },
    { u"标签42",        label,      450, 210,  40, 20, unit(sigma),      &unitStyle },
    { u"标签34",        label,      260, 240, 128, 20, caption(fo),      &captionStyle },
    { box(fo),        label,      380, 240,  70, 20, u"",              &resultLabelStyle },
    { u"标签44",        label,      450, 240,  40, 20, unit(fo),         &unitStyle },
    { u"标签36",        label,      260, 270, 128, 20, caption(lambda),  &captionStyle },
    { box(lambda),    label,      380, 270,  70, 20, u"",              &resultLabelStyle },
    { u"标签38",        label,      260, 300, 120, 20, caption(eta),     &captionStyle },
    { box(eta),       label,      380, 300,  70, 20, u"",              &resultLabelStyle },
    { u"标签45",        label,      450, 300,  40, 20, unit(eta),        &unitStyle },
    { u"标签40",        label,      260, 330, 120, 20, caption(T),       &captionStyle },
    { box(T),         label,      380, 330,  70, 20, u"",              &resultLabelStyle },
    { u"标签46",        label,      450, 330,  40, 20, unit(T),          &unitStyle },

    { u"按钮1",         pushButton,  20, 310,  60, 25, u"计算",            &buttonStyle, onComputeClicked },
    { u"按钮2",         pushButton, 100, 310,  60, 25, u"重置",            &buttonStyle, onResetClicked },
    { u"按钮3",         pushButton, 180, 310,  60, 25, u"退出",            &buttonStyle, onExitClicked },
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
