#pragma once

// What one calculation sheet is made from: the texts of the fields as the engineer typed them,
// whether in the window or in a row of a pump schedule. Each field keeps its text beside the
// number it reads as, so that a check can say whether a field was blank or not a number.

#include <QDate>
#include <QString>
#include <optional>

struct SheetField {
    QString text; // as typed
    double value; // textToNumber(text): NaN for a blank or non-numeric text
};

// The identification printed at the head of the sheet; every part may be empty.
struct SheetIdentification {
    QString projectName; // 工程名称
    QString tag; // 设备编号
    QString equipmentName; // 设备名称
    QString calculatedBy; // 计算人
    QDate date; // the date of the calculation; a null date prints nothing
};

struct SheetInputs {
    // The six inputs of the calculation, the window's W1, W2, N, K, D and n.
    SheetField W1; // working weight of the pump, kg
    SheetField W2; // weight of the inertia base, kg
    SheetField N; // number of springs
    SheetField K; // stiffness of one spring, kg/mm
    SheetField D; // damping ratio
    SheetField n; // speed of the pump, rpm

    // The spring data that the window holds beside them and the checks compare against.
    QString A; // spring model
    SheetField Wo; // rated working load, kg
    SheetField Ws; // limit working load, kg
    SheetField deltaMax; // δmax, maximum working deformation, mm
    SheetField H; // unloaded height of the isolator, mm

    // The lowest speed of a variable-speed pump, rpm; absent for a fixed-speed one.
    std::optional<SheetField> nMin;

    SheetIdentification identification;
};

// The field for a text as typed: the text and the number textToNumber reads from it.
SheetField sheetFieldFromText(const QString& text);
