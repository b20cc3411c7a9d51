#pragma once

// The candidates of a selection as the dialog's table shows them, one model a row in the rule's
// order: the model, its Wo, Ws, K, δmax and H as the catalogue writes them, then W/Wo, δ, δ/δmax,
// the travel left to solid H − δ − H_s, fo, λ, T, the lowest λi among the rigid body's modes where
// the set asks for them, and the verdict (满足, or the fault that keeps the model from qualifying)
// as the set's sheet gives them; with a layout of the supports, the heaviest support's load and the
// largest deflection. Texts are made when a row is shown, so that a catalogue of a thousand models
// refills at once after a change of target.

#include "selection/spring_selection.h"

#include <QAbstractTableModel>
#include <memory>
#include <optional>
#include <vector>

class CandidateTable : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Mark,
        Model,
        Wo,
        Ws,
        K,
        DeltaMax,
        H,
        LoadShare,
        Delta,
        DeltaShare,
        TravelLeft,
        Fo,
        Lambda,
        T,
        LowestModeRatio, // where the set asks for the rigid body's modes; hidden otherwise
        Verdict
    };
    // Whether the set asks for the rigid body's modes, whose lowest ratio LowestModeRatio shows.
    bool showsModes() const { return hasRigidBodyData(set_); }
    static constexpr int columnCount_ = Verdict + 1;

    explicit CandidateTable(QObject* parent = nullptr);

    // Shows the selection from the catalogue for the set, keeping the catalogue until the next
    // call. The verdicts' reasons are worded for the set when asked for.
    void show(SpringSelection selection, std::shared_ptr<const SpringCatalogue> catalogue,
        const SheetInputs& set);

    const SpringSelection& selection() const { return selection_; }
    // The model of a row, nullptr for none.
    const SpringModel* modelAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(int row, int column) const;
    // The fault of a row, worded by its model's sheet the first time it is shown.
    const QString& fault(int row) const;

    SpringSelection selection_;
    std::shared_ptr<const SpringCatalogue> catalogue_;
    SheetInputs set_;
    mutable std::vector<std::optional<QString>> faults_;
};
