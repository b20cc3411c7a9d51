#pragma once

// A catalogue of spring models as the engineer keeps it: one model a row, each with its name, its
// ratings, stiffness and heights as written, and the columns the file has, so that a check that
// rests on a column it lacks can be told from one that a model's blank cell leaves open.

#include "model/quantities.h"
#include "model/sheet_inputs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

// The spring data a catalogue may give for a model, in the order its table lists them; A, Wo and K
// are required. Kh/K matters only to a set that asks for the rigid body's modes.
inline constexpr std::array<QuantityId, 8> catalogueSpringData { QuantityId::A, QuantityId::Wo,
    QuantityId::Ws, QuantityId::K, QuantityId::deltaMax, QuantityId::H, QuantityId::Hs,
    QuantityId::KhOverK };
inline constexpr QuantitySet requiredCatalogueColumns { QuantityId::A, QuantityId::Wo,
    QuantityId::K };

struct SpringModel {
    int line = 0; // of the catalogue's file
    // In the order of catalogueSpringData: the texts as the file writes them, trimmed, with the
    // numbers they read as; blank where the file has no such column or leaves the cell empty.
    std::array<SheetField, catalogueSpringData.size()> data;
    QString series; // 系列, shown only
    QString remark; // 备注, shown only

    const QString& name() const { return data[0].text; }
    const SheetField& operator[](QuantityId datum) const;
};

class SpringCatalogue {
public:
    QString fileName; // as it was opened, for messages; empty for the compiled-in example
    QString name; // as the dialog and the sheet name it
    // The program's own example, made up for it: never a maker's data, and always said to be so.
    bool example = false;
    QuantitySet columns; // the spring data and remarks the file has columns for
    QList<SpringModel> models; // in the file's order
    // What is worth saying about a sound catalogue, a line each as "FILE:LINE: what": columns not
    // read, models whose own data disagree.
    QStringList warnings;

    // The spring data whose checks no model can answer, since the file has no column for them.
    QuantitySet missingColumns() const;
    // The same, of the data the set's sheet rests on: Kh/K only where it asks for the rigid
    // body's modes.
    QuantitySet missingColumnsFor(const SheetInputs& set) const;

    // The model of that name, written as the file writes it (surrounding spaces and invisible
    // format characters apart); nullptr when the catalogue has none.
    const SpringModel* find(QStringView name) const;

    // Called once the models are in place, by whoever made the catalogue.
    void index();

private:
    QHash<QString, qsizetype> byName_;
};

// A model's name as names are compared: without its surrounding spaces and its format characters
// (zero-width spaces and joiners, soft hyphens, direction marks), which print as nothing, so that
// two names that print alike are one model.
QString modelNameKey(const QString& name);

// Where a model's own data disagree, in words: its rated deflection Wo ÷ K beyond δmax, Ws below
// Wo, H_s not below H, or its working range reaching solid (H − δmax ≤ H_s). Empty when they
// agree or cannot be compared.
QStringList disagreementsOf(const SpringModel& model);

// The example's label, shown wherever the example is: in its title row, the dialog and the sheet.
inline constexpr QStringView exampleCatalogueLabel = u"示例型录，请换用厂家样本";
