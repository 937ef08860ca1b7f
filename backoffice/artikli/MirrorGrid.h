#pragma once

#include "data/mirror/ArticleMirror.h"

#include <QAbstractTableModel>

#include <functional>

namespace kasomir {

// The article window's grid over the mirror: the columns KSIFRA, SIFRA, BARKOD, NAZIV, CENA and
// POREZ (PORESKA_GRUPA), one row per mirror row in SIFRA order, every cell editable. The grid's
// current row is the mirror's cursor. An edit the mirror refuses changes nothing and its reason
// goes to refused; an edited KSIFRA is padded on the left with "0" to 13 characters, as leaving
// its column does.
class MirrorGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { KSIFRA, SIFRA, BARKOD, NAZIV, CENA, POREZ, ColumnCount };

    explicit MirrorGrid(ArticleMirror& mirror);

    std::function<void(const QString&)> refused;

    // Shows the mirror's rows again (after a job or a file changed them).
    void refresh();
    // The mirror's cursor; count() when it is past the last row.
    int currentRow() const { return mirror_.position(); }
    void setCurrentRow(int row);
    // Edits a cell as the user types it; false when the mirror refused the value.
    bool editCell(int row, int column, const QString& text);
    // A new row after the last, numbered with the next free number of the model.
    void insertRow(int model);
    // Deletes the current row.
    void deleteCurrentRow();
    // The grid takes no edits while a device job walks the mirror.
    bool editable() const { return editable_; }
    void setEditable(bool on);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // A cell as it is edited (the grid shows CENA with two decimals and the thousands grouped).
    static QString cellText(const MirrorRow& row, int column);

signals:
    void currentRowChanged(int row);
    void editableChanged(bool on);

private:
    ArticleMirror& mirror_;
    bool editable_ = true;
};

} // namespace kasomir
