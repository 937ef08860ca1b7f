#pragma once

#include "data/Field.h"
#include "data/RowPositions.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kasomir {

class Database;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// One stored row: its engine row id and its values in field order.
struct DataRow {
    // The id of a row whose place in the order is known but which is not read yet.
    static constexpr qint64 unplaced = -2;
    qint64 rowid = -1;
    QVector<QVariant> values;
    // False while only the row id is known: the values are read when they are first needed.
    bool read = true;
    bool placed() const { return rowid != unplaced; }
};

} // namespace kasomir

// Moved by its bytes when the rows grow: a table of many rows is not copied row by row when the
// first row posted after reading it outgrows the room reserved.
Q_DECLARE_TYPEINFO(kasomir::DataRow, Q_RELOCATABLE_TYPE);

namespace kasomir {

// Rows of a table or query held in memory with a current row, the browse/edit/insert states,
// typed fields and the events the store's rules hang on. A refusal in an event handler is a
// thrown silentAbort(): the operation stops, the state stays as it was (a refused post leaves
// the row in editing), and the abort goes on to end the caller's event.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(Database& db);
    ~DataSet() override;

    Database& database() const { return db_; }

    void open();
    // Opens without reading: the rows are read when first used (a move, a count, a value, a
    // grid), as open() would have read them then. For a dataset whose fields are known before
    // its rows are read (a table's are); a detail opened while its master is unread is too.
    void openWhenUsed();
    // Drops a row being edited, unposted, and the rows read.
    void close();
    // Reads the rows again; the current row becomes the first.
    void requery();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }
    bool editing() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }

    int fieldCount() const { return int(fields_.size()); }
    Field& field(int index) const { return *fields_.at(std::size_t(index)); }
    // The field of that name, letter case ignored; throws DataError when there is none.
    Field& field(const QString& name) const;
    Field& fieldByName(const QString& name) const { return field(name); }
    Field* findField(const QString& name) const;

    int recordCount() const { return int(rows().size()); }
    bool isEmpty() const { return rows().isEmpty(); }
    bool eof() const
    {
        rows();
        return eof_;
    }
    bool bof() const
    {
        rows();
        return bof_;
    }
    void first();
    void last();
    void next();
    void prior();
    // The current row's position from 1; 0 when there is none.
    int recNo() const
    {
        rows();
        return cur_ + 1;
    }
    void setRecNo(int recNo);

    void edit();
    // A new row, written by post(); on an empty dataset edit() inserts too.
    void insert();
    void post();
    void cancel();
    // Deletes the current row; the next one becomes current.
    void remove();
    // Posts a row being edited (as moving to another row does).
    void checkBrowseMode();
    bool modified() const { return modified_; }

    // Orders the rows by a list like "NAZIV ASC, SIFRA DESC" of this dataset's field names;
    // anything else is refused with DataError. Empty: the stored order. The order the rows
    // were read in, asked again before any post, leaves them as they are.
    void setSort(const QString& sortText);
    const QString& sort() const { return sortText_; }
    // Moves to the first row whose field equals the value, text compared ignoring letter case.
    bool locate(const QString& fieldName, const QVariant& value);
    // The same over several fields at once: the first row where every field equals its value.
    bool locate(const QStringList& fieldNames, const QVariantList& values);
    // Moves to the first row whose field, as its text shows, begins with the text, letter case
    // ignored; false (and the position unchanged) when no row does.
    bool locatePrefix(const QString& fieldName, const QString& text);

    std::function<void(DataSet&)> beforePost;
    // The database refused the row: the handler reports it and aborts; if it returns, the
    // error goes on to the caller.
    std::function<void(DataSet&, const QString& error)> onPostError;
    std::function<void(DataSet&)> beforeDelete;

    // What a grid shows: the stored rows and, while inserting, the new row at the end.
    int viewRowCount() const;
    int viewCurrentRow() const;
    QVariant viewValue(int row, int column) const;

    // Used by the fields.
    QVariant currentValue(int column) const;
    void storeValue(int column, const QVariant& value);
    void checkEditing() const;

signals:
    void rowsReset();
    void valueChanged(int row, int column);
    void currentRowChanged(int row);

protected:
    // Reads the rows (and, for a query, defines its fields).
    virtual void fetch(QVector<DataRow>& rows) = 0;
    virtual void writeInsert(DataRow& row) = 0;
    virtual void writeUpdate(const DataRow& before, const DataRow& after) = 0;
    virtual void writeDelete(const DataRow& row) = 0;
    // Fills a new row before the user does (a detail's link to its master).
    virtual void initNewRow(DataRow&) {}
    // The master's current row changed (a detail follows it).
    virtual void masterChanged() {}

    // True when fetch() gives the rows in the order of the sort text: a new sort then reads
    // them again instead of ordering them in memory.
    virtual bool fetchesSorted() const { return false; }
    // Reads the values of rows that fetch() left unread (read false), setting read; at most
    // readBatch() rows at once.
    virtual void readValues(const QVector<DataRow*>&) {}
    static constexpr int readBatch() { return 64; }
    // Reads the rows that fetch() left unplaced at these consecutive places of the order, from
    // `first`: their ids and, when asked, their values. A place the store no longer fills (a row
    // another writer removed) is left as an empty row.
    virtual void readPlaces(int /*first*/, const QVector<DataRow*>& /*rows*/, bool /*withValues*/) {}
    // How many rows of the order come before the stored row with that id (its place, or that of
    // the first row equal to it in every sort key); -1 when it is not among the rows fetch() gave.
    virtual int storedRowsBefore(qint64 /*rowid*/) const { return -1; }
    // Some rows' places are not read yet.
    bool paged() const { return unplaced_ > 0; }
    // Reads the ids of every row not placed yet: before a write that moves a row in the order.
    void placeAll();

    // One condition of a locate: the field's value equals the value (already of the field's
    // type), or its text begins with the value's text; letter case ignored.
    struct Match {
        int column;
        QVariant value;
        bool prefix = false;
    };
    // The row ids of the stored rows that meet every condition, asked of the store; nothing when
    // the dataset cannot ask (its rows in memory are compared then).
    virtual std::optional<QSet<qint64>> storedMatches(const QVector<Match>&) const { return std::nullopt; }

    struct SortKey {
        int column;
        bool descending;
    };
    QVector<SortKey> sortKeys() const { return parseSort(sortText_); }

    // Replaces the fields unless they already have these names and types.
    void defineFields(const QVector<ColumnDef>& defs);
    void followMaster(DataSet& master);

private:
    // The rows held, read first when the dataset was opened to be read when used.
    const QVector<DataRow>& rows() const;
    void readRows();
    QVector<SortKey> parseSort(const QString& text) const;
    void applySort();
    // The row at that index with its values read.
    const DataRow& rowAt(int index) const;
    void placeAround(int index);
    // The row's index, found through the store when its place is not read yet; -1 if none.
    int positionOf(qint64 rowid);
    // The rows held are those fetch() just gave.
    void rowsFetched();
    bool matches(const DataRow& row, const QVector<Match>& conditions) const;
    bool locateRow(const QVector<Match>& conditions);
    void moveTo(int index);
    void scrolled();
    void requireActive() const;

    Database& db_;
    std::vector<std::unique_ptr<Field>> fields_;
    mutable QVector<DataRow> rows_;
    RowPositions positions_;
    DataRow buffer_;
    DataSetState state_ = DataSetState::Inactive;
    // Open, its rows not read yet.
    bool unread_ = false;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool modified_ = false;
    QString sortText_;
    // The rows are as fetch() gave them, in the order of the sort text.
    bool fetchedInOrder_ = false;
    DataSet* master_ = nullptr;
    QVector<DataSet*> details_;
    // The rows fetch() gave whose places are not read yet, and how many of the rows held come
    // from fetch() (rows posted since come after them).
    int unplaced_ = 0;
    int fetchedRows_ = 0;
    // The places the last read of places covered, and how many it read.
    int placedFrom_ = -1;
    int placedTo_ = -1;
    int placedRun_ = 0;
};

} // namespace kasomir
