/*
 * Serves the article mirror to a Qt view without keeping a copy of its rows. Reads go from data
 * through cellText to the mirror; edits go from setData through editCell, which changes a copy of
 * the row and hands it to the mirror. A successful change resets the whole model, so code that
 * changes the mirror directly has to call refresh for the view to follow.
 */
#include "backoffice/artikli/MirrorGrid.h"

#include "core/Numbers.h"
#include "core/Quoted.h"

#include <QLocale>

namespace kasomir {

MirrorGrid::MirrorGrid(ArticleMirror& mirror) : mirror_(mirror) {}

// A reset makes the view drop its selection, so the cursor is announced again even when its number
// is the same as before.
void MirrorGrid::refresh()
{
    beginResetModel();
    endResetModel();
    emit currentRowChanged(currentRow());
}

void MirrorGrid::setCurrentRow(int row)
{
    // The equality test ends the round between view and model: selecting a row calls this again
    // with the row already set. A row equal to count() is let through, as the position past the
    // last row.
    if (row == currentRow() || row < 0 || row > mirror_.count())
        return;
    mirror_.setPosition(row);
    emit currentRowChanged(currentRow());
}

void MirrorGrid::setEditable(bool on)
{
    if (editable_ == on)
        return;
    editable_ = on;
    emit editableChanged(on);
}

QString MirrorGrid::cellText(const MirrorRow& row, int column)
{
    switch (column) {
    case KSIFRA: return row.KSIFRA;
    case SIFRA: return QString::number(row.SIFRA);
    case BARKOD: return row.BARKOD;
    case NAZIV: return row.NAZIV;
    case CENA: {
        // Without group separators and with 15 significant digits, 1234.5 becomes "1234.5" or
        // "1234,5" by locale, which editCell reads back with the same default locale.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(row.CENA, 'g', 15);
    }
    case POREZ: return QString::number(row.PORESKA_GRUPA);
    default: return {};
    }
}

bool MirrorGrid::editCell(int row, int column, const QString& text)
{
    if (!editable_ || row < 0 || row >= mirror_.count())
        return false;
    MirrorRow changed = mirror_.at(row);
    bool ok = true;
    switch (column) {
    case KSIFRA: changed.KSIFRA = ArticleMirror::padKsifra(text.trimmed()); break;
    case SIFRA: changed.SIFRA = text.trimmed().toInt(&ok); break;
    case BARKOD: changed.BARKOD = text; break;
    case NAZIV: changed.NAZIV = text; break;
    case CENA: changed.CENA = QLocale().toDouble(text.trimmed(), &ok); break;
    case POREZ: changed.PORESKA_GRUPA = qint16(text.trimmed().toInt(&ok)); break;
    default: return false;
    }
    if (!ok) {
        if (refused)
            refused(QStringLiteral("'%1' nije ispravna vrednost polja %2")
                        .arg(quoted(text), headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
        return false;
    }
    // setCurrent changes the row under the cursor, so the cursor goes there first; a text that
    // failed to parse has returned before this and moves nothing.
    mirror_.setPosition(row);
    const QString why = mirror_.setCurrent(changed);
    if (!why.isEmpty()) {
        if (refused)
            refused(why);
        return false;
    }
    // A new SIFRA moves the row; the grid shows the order again with the cursor on it.
    refresh();
    return true;
}

void MirrorGrid::insertRow(int model)
{
    if (!editable_)
        return;
    MirrorRow row;
    row.SIFRA = mirror_.nextFreeNumber(model);
    if (const QString why = mirror_.append(row); !why.isEmpty()) {
        if (refused)
            refused(why);
        return;
    }
    refresh();
}

void MirrorGrid::deleteCurrentRow()
{
    if (!editable_ || mirror_.eof())
        return;
    mirror_.deleteCurrent();
    refresh();
}

int MirrorGrid::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : mirror_.count(); }

int MirrorGrid::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant MirrorGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mirror_.count())
        return {};
    const MirrorRow& row = mirror_.at(index.row());
    // Only the display text is grouped and rounded; EditRole falls through to cellText, so editing
    // starts from the fuller value.
    if (role == Qt::DisplayRole && index.column() == CENA)
        return shownNumber(row.CENA, MoneyDecimals);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cellText(row, index.column());
    if (role == Qt::TextAlignmentRole && index.column() != NAZIV && index.column() != KSIFRA)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant MirrorGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles stand in the order of the Column enum, whose values index them.
    static const char* const titles[ColumnCount] = {"KSIFRA", "SIFRA", "BARKOD", "NAZIV", "CENA", "POREZ"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

Qt::ItemFlags MirrorGrid::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

bool MirrorGrid::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // A successful edit resets the model, which stands in for dataChanged and makes index unusable
    // afterwards.
    return editCell(index.row(), index.column(), value.toString());
}

} // namespace kasomir
