/*
 * Builds a field from typed text and decides what blank fields mean for the sheet. Blankness is
 * judged by the text alone, so a field holding something unreadable still counts as given.
 */
#include "model/sheet_inputs.h"

#include "model/numbers.h"

SheetField sheetFieldFromText(const QString& text)
{
    return { text, textToNumber(text) };
}

bool isBlank(const SheetField& field)
{
    return QStringView(field.text).trimmed().isEmpty();
}

bool hasLowestSpeed(const SheetInputs& inputs)
{
    return !isBlank(inputs.nMin);
}

double requiredEfficiency(const SheetInputs& inputs)
{
    return isBlank(inputs.Treq) ? usualRequiredEfficiency : inputs.Treq.value;
}

const SheetField& governingSpeed(const SheetInputs& inputs)
{
    // Refers into inputs, so the result lasts only as long as they do.
    return hasLowestSpeed(inputs) ? inputs.nMin : inputs.n;
}

bool hasSupportLayout(const SheetInputs& inputs)
{
    // One filled field is enough, even a "0" in x2, since no value is looked at.
    for (const SheetField* field : { &inputs.Lx, &inputs.Ly, &inputs.x1, &inputs.y1, &inputs.x2,
             &inputs.y2, &inputs.supportPoints })
        if (!isBlank(*field))
            return true;
    return false;
}

bool hasRigidBodyData(const SheetInputs& inputs)
{
    for (const SheetField* field : { &inputs.z1, &inputs.z2, &inputs.Bx, &inputs.By, &inputs.Bt,
             &inputs.ax, &inputs.ay, &inputs.az, &inputs.KhOverK })
        if (!isBlank(*field))
            return true;
    return false;
}
