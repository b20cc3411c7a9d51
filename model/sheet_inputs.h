#pragma once

// What one calculation sheet is made from: the texts of the fields as the engineer typed them,
// whether in the window or in a row of a pump schedule. Each field keeps its text beside the
// number it reads as, so that a check can say whether a field was blank or not a number.

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

// A number a file gave in another unit than the quantity's own, before it was converted.
struct ConvertedFrom {
    double value; // as the file gave it
    QStringView unit; // its spelling in the table of units (model/file_units.h), which lasts
};

struct SheetField {
    // As typed; for a file's cell, what the window would read as the same value (fileCellField).
    QString text;
    double value = std::numeric_limits<double>::quiet_NaN(); // textToNumber(text)
    // Where a file gave the number in another unit, which the sheet prints beside the value.
    std::optional<ConvertedFrom> convertedFrom = std::nullopt;
};

// The identification printed at the head of the sheet; every part may be empty.
struct SheetIdentification {
    QString projectName; // 工程名称
    QString tag; // 设备编号
    QString equipmentName; // 设备名称
    QString calculatedBy; // 计算人
    QString checkedBy; // 校对
    QString approvedBy; // 审核
    QString
        date; // 日期, printed as given; whoever reads the inputs fills in today's for a blank one
    QString revision; // 版次
    QString basis; // 计算依据: the standards and other grounds the engineer names
};

// The members are named by the symbols of the table of quantities (model/quantities.h), which
// says for each what it is and where it comes from.
struct SheetInputs {
    // The six inputs of the calculation, the window's W1, W2, N, K, D and n.
    SheetField W1;
    SheetField W2;
    SheetField N;
    SheetField K;
    SheetField D;
    SheetField n;

    // The spring data that the window holds beside them and the checks compare against; the model
    // A is a name, whose value is never read.
    SheetField A;
    SheetField Wo;
    SheetField Ws;
    SheetField deltaMax;
    SheetField H;
    SheetField Hs; // the height at solid; blank where it is not known

    // The lowest speed of a variable-speed pump; blank for a fixed-speed one (hasLowestSpeed).
    SheetField nMin;
    // The isolation efficiency the design asks for, %; blank for the usual 90 %
    // (requiredEfficiency).
    SheetField Treq;

    // Where the supports stand and the weights act, mm; all blank when the loads are shared
    // equally (hasSupportLayout).
    SheetField Lx; // the rectangle of supports: its length along x
    SheetField Ly; // and its width across
    SheetField x1; // the pump set's centre of gravity
    SheetField y1;
    SheetField x2; // the base's, at the origin when blank
    SheetField y2;
    SheetField supportPoints; // "x,y;x,y;…" in place of the rectangle

    // The six modes of the rigid body on its springs, with the layout; all blank when they are
    // not asked for (hasRigidBodyData). Heights up from the springs' top plane, mm.
    SheetField z1; // the pump set's centre of gravity
    SheetField z2; // the base's
    SheetField Bx; // the base as a block: its length along x, its width and thickness
    SheetField By;
    SheetField Bt;
    SheetField ax; // the pump set as a block about its centre of gravity
    SheetField ay;
    SheetField az;
    SheetField KhOverK; // each spring's horizontal stiffness over its vertical one

    SheetIdentification identification;
};

// The field for a text as typed: the text and the number textToNumber reads from it.
SheetField sheetFieldFromText(const QString& text);

// Whether nothing but white space was typed.
bool isBlank(const SheetField& field);

// Whether a lowest speed was given at all: a blank one means a fixed-speed pump, whose sheet has no
// check at a lower speed. The one place that decides it.
bool hasLowestSpeed(const SheetInputs& inputs);

// The efficiency a blank requirement stands for, %.
inline constexpr double usualRequiredEfficiency = 90.0;

// The design's required isolation efficiency: as given, or the usual 90 % when left blank.
double requiredEfficiency(const SheetInputs& inputs);

// Whether any of the layout of the supports was given: with none, the weight is shared equally.
bool hasSupportLayout(const SheetInputs& inputs);

// Whether any of the rigid body's data was given: with none, the sheet has no modes. The one place
// that decides it; a catalogue fills Kh/K only where this holds, so that choosing a spring never
// asks for modes by itself.
bool hasRigidBodyData(const SheetInputs& inputs);

// The speed the design requirement is checked at: the lowest one where given, since a
// variable-speed pump must isolate where it runs slowest; else the speed.
const SheetField& governingSpeed(const SheetInputs& inputs);
