#pragma once

// A spring chosen from a catalogue, as the sheet's section 弹簧选型 prints it. The sheet holds it
// as plain data, which whoever chose the spring fills with texts built where they were computed,
// and the page prints as it stands.

#include "model/quantities.h"

#include <QList>
#include <QString>
#include <QStringList>

// One model of the catalogue as the section lists it.
struct SheetSelectionLine {
    QString model; // its name, A
    QString loadShare; // W/Wo (or Pmax/Wo) as printed: "83.1 %"
    QString deflection; // δ as printed: "41.5 mm"
    QString efficiency; // T at the governing speed as printed: "98.68 %"
    // The lowest λi among the rigid body's modes at the governing speed, where the set asks for
    // them; "—" where they cannot be found for this model.
    QString lowestModeRatio = {};
    QString verdict; // 满足, or the first requirement that does not hold and why
    bool qualifies = false;
    bool recommended = false; // the one the rule picks
    bool inUse = false; // the model on this sheet
};

struct SheetSelection {
    QString catalogue; // its name as shown, with the example's label where it is the example
    bool example = false; // the program's own example, not a maker's catalogue
    bool selected = false; // the sheet's spring was chosen by the rule, not named by its model
    QString summary; // the target and where it is checked, how many models were tried and qualify
    QStringList notes; // what the choice rests on, what the catalogue lacks, what it filled in
    QString loadShareHeading; // "W/Wo", or "Pmax/Wo" where the heaviest support's load counts
    QString deflectionHeading; // "δ", or "δi,max" where the deepest support's deflection counts
    QString efficiencyHeading; // "T" or "Tmin", the speed the lines' efficiency is at
    // "λi,min" where the set asks for the rigid body's modes, whose lowest ratio the lines show;
    // empty otherwise, and the table has no such column.
    QString modesHeading = {};
    QList<SheetSelectionLine> lines; // up to eight in the rule's order, and the one in use
    QString rule; // the rule in one line
    QString outcome; // the recommendation, or that no model qualifies and the closest ones
    QString source; // where the sheet's spring data came from, for a results table
    QuantitySet filled; // the spring data on this sheet that came from the catalogue
    int qualifying = 0; // how many models meet every requirement
};
