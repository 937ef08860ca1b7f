/*
 * Holds rows in memory with a current row, and carries edits from a buffer to the store through
 * write calls that a derived class supplies. Reading may be put off: rows() does it on first use,
 * and rowAt() then brings in places and values by batches as rows are looked at. A move settles a
 * pending edit before cur_ changes, then lets the details follow. The paging marks and positions_
 * describe rows_ by index, so code that replaces, reorders or removes rows has to reset them.
 */
#include "data/DataSet.h"

#include "data/DataError.h"

#include <algorithm>

namespace kasomir {

namespace {

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// Gives a negative, zero or positive result. Nulls come before all values and equal one another.
// If either side is text both are compared as text, so the text "10" comes before the number 9;
// two dates or two date-times compare as such, and the rest as doubles.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isText(a) || isText(b))
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// The first of the places `placeOf` gives the rows (-1 for a row it does not hold); -1 when it
// holds none of them.
template <class PlaceOf>
int firstPlace(const QSet<qint64>& rowids, const PlaceOf& placeOf)
{
    // The set has no order of its own, so every id is asked: places 7, -1 and 3 give 3.
    int first = -1;
    for (const qint64 rowid : rowids) {
        const int at = placeOf(rowid);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

} // namespace

DataSet::DataSet(Database& db) : db_(db) {}

// Unlinks in both directions, so that neither the master nor a detail keeps a pointer to a
// destroyed dataset.
DataSet::~DataSet()
{
    if (master_)
        master_->details_.removeAll(this);
    for (DataSet* d : std::as_const(details_))
        d->master_ = nullptr;
}

Field* DataSet::findField(const QString& name) const
{
    for (const auto& f : fields_)
        if (sameName(f->name(), name))
            return f.get();
    return nullptr;
}

Field& DataSet::field(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw DataError(QStringLiteral("Field '%1' not found").arg(name));
}

void DataSet::defineFields(const QVector<ColumnDef>& defs)
{
    bool same = int(defs.size()) == fieldCount();
    for (int i = 0; same && i < defs.size(); ++i)
        same = fields_[std::size_t(i)]->name() == defs[i].name && fields_[std::size_t(i)]->type() == defs[i].type;
    if (same && fetchedInOrder_)
        return;
    fields_.clear();
    for (int i = 0; i < defs.size(); ++i)
        fields_.push_back(std::make_unique<Field>(*this, i, defs[i]));
}

void DataSet::followMaster(DataSet& master)
{
    // Leaving the former master first also keeps this dataset from standing twice in the list when
    // the same master is given again.
    if (master_)
        master_->details_.removeAll(this);
    master_ = &master;
    master.details_.append(this);
}

void DataSet::requireActive() const
{
    if (!active())
        throw DataError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // Reads rows that were put off, so that callers may use rows_ and cur_ directly after this
    // check.
    rows();
}

void DataSet::checkEditing() const
{
    if (!editing())
        throw DataError(QStringLiteral("Dataset not in edit or insert mode"));
}

void DataSet::open()
{
    if (active())
        return;
    // Its rows follow a row of the master that is not known yet.
    if (master_ && master_->unread_) {
        openWhenUsed();
        return;
    }
    // The state changes only after the read: if it throws, the dataset stays closed.
    readRows();
    state_ = DataSetState::Browse;
    modified_ = false;
    emit rowsReset();
    scrolled();
}

void DataSet::openWhenUsed()
{
    if (active())
        return;
    state_ = DataSetState::Browse;
    unread_ = true;
    modified_ = false;
    cur_ = -1;
    eof_ = bof_ = true;
    // A grid showing the dataset asks for its rows again, which reads them.
    emit rowsReset();
}

void DataSet::readRows()
{
    // Into the room the rows held before took: a large table closed and opened again (as the
    // retail screen does with the bills) reuses it instead of taking as much fresh memory.
    rows_.clear();
    try {
        fetch(rows_);
    } catch (...) {
        rows_.clear();
        throw;
    }
    // The counts must describe the new rows before applySort(), which reads them through rowAt().
    rowsFetched();
    fetchedInOrder_ = fetchesSorted();
    if (!fetchesSorted())
        applySort();
    cur_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
}

const QVector<DataRow>& DataSet::rows() const
{
    if (unread_) {
        // The master's first, so that these follow its current row. Whoever asks sees the rows
        // as they are read: nothing showed them before, so no reset is signalled; the details
        // follow the first row.
        if (master_)
            master_->rows();
        auto* self = const_cast<DataSet*>(this);
        // Cleared before the read, so that a call to rows() made during it does not start another.
        // A failed read sets it again, and the next use tries once more.
        self->unread_ = false;
        try {
            self->readRows();
        } catch (...) {
            self->rowsFetched();
            self->cur_ = -1;
            self->eof_ = self->bof_ = true;
            self->unread_ = true;
            throw;
        }
        self->scrolled();
    }
    return rows_;
}

void DataSet::close()
{
    if (!active())
        return;
    unread_ = false;
    // The room the rows took stays for the next open.
    rows_.clear();
    // With rows_ now empty this sets the row counts to zero and forgets the remembered places.
    rowsFetched();
    buffer_ = {};
    state_ = DataSetState::Inactive;
    cur_ = -1;
    eof_ = bof_ = true;
    modified_ = false;
    emit rowsReset();
    scrolled();
}

// Takes stock of rows_ after it was filled or emptied as a whole: how many rows came from the
// store, how many still lack their place, and no remembered run of reads.
void DataSet::rowsFetched()
{
    fetchedRows_ = int(rows_.size());
    unplaced_ = int(std::count_if(rows_.cbegin(), rows_.cend(), [](const DataRow& r) { return !r.placed(); }));
    placedFrom_ = placedTo_ = -1;
    placedRun_ = 0;
    positions_.invalidate();
}

void DataSet::requery()
{
    // Rows not read yet are read as they are asked for then.
    if (unread_)
        return;
    // The sort text and the link to the master outlive close(), so the rows come back under the
    // same order and master.
    close();
    open();
}

void DataSet::moveTo(int index)
{
    // Settled while cur_ still names the edited row, since post() writes to that row. If the post
    // is refused the exception leaves from here and the position is unchanged.
    checkBrowseMode();
    if (index == cur_)
        return;
    cur_ = index;
    emit currentRowChanged(cur_);
    scrolled();
}

void DataSet::scrolled()
{
    // An unread detail needs no notice: when it is first used, rows() reads the master's rows
    // before its own.
    for (DataSet* d : std::as_const(details_))
        if (!d->unread_)
            d->masterChanged();
}

void DataSet::first()
{
    requireActive();
    moveTo(rows_.isEmpty() ? -1 : 0);
    bof_ = true;
    eof_ = rows_.isEmpty();
}

void DataSet::last()
{
    requireActive();
    moveTo(int(rows_.size()) - 1);
    eof_ = true;
    bof_ = rows_.isEmpty();
}

void DataSet::next()
{
    requireActive();
    if (cur_ + 1 < rows_.size()) {
        moveTo(cur_ + 1);
        eof_ = bof_ = false;
    } else {
        // On the last row the position stays and only eof_ is set, so a loop that runs until eof()
        // sees that row once. A pending edit is still settled, as a real move would do.
        checkBrowseMode();
        eof_ = true;
    }
}

void DataSet::prior()
{
    requireActive();
    if (cur_ > 0) {
        moveTo(cur_ - 1);
        eof_ = bof_ = false;
    } else {
        checkBrowseMode();
        bof_ = true;
    }
}

void DataSet::setRecNo(int recNo)
{
    requireActive();
    if (recNo < 1 || recNo > rows_.size())
        throw DataError(QStringLiteral("Record %1 does not exist").arg(recNo));
    // Record numbers count from 1 and indexes from 0: record 3 is index 2.
    moveTo(recNo - 1);
    eof_ = bof_ = false;
}

void DataSet::edit()
{
    requireActive();
    if (editing())
        return;
    if (rows_.isEmpty()) {
        insert();
        return;
    }
    // Editing works on a copy; the row in rows_ keeps its old values until post() has written the
    // new ones, and cancel() only has to drop the copy.
    buffer_ = rowAt(cur_);
    state_ = DataSetState::Edit;
    modified_ = false;
}

void DataSet::insert()
{
    requireActive();
    checkBrowseMode();
    // The new row lives only in the buffer until it is posted. cur_ keeps its value, so cancel()
    // returns to the row that was current.
    buffer_ = DataRow{-1, QVector<QVariant>(fieldCount())};
    // Runs before the state becomes Insert: if it throws, the dataset is still browsing. It has to
    // fill the row it is given, since storeValue() would refuse here.
    initNewRow(buffer_);
    state_ = DataSetState::Insert;
    modified_ = false;
    emit rowsReset();
    scrolled();
}

void DataSet::cancel()
{
    if (!editing())
        return;
    const bool wasInsert = state_ == DataSetState::Insert;
    state_ = DataSetState::Browse;
    buffer_ = {};
    modified_ = false;
    emit rowsReset();
    // Only an insert had made the details follow another row, so only then must they come back.
    if (wasInsert)
        scrolled();
}

void DataSet::post()
{
    if (!editing())
        return;
    // The state is still Edit or Insert, so the handler can change field values and they are
    // written too. If it throws, the row stays in editing.
    if (beforePost)
        beforePost(*this);
    try {
        // Memory is touched only after the store took the row; a refused write leaves the buffer
        // and the state for another try.
        if (state_ == DataSetState::Insert)
            writeInsert(buffer_);
        else
            writeUpdate(rowAt(cur_), buffer_);
    } catch (const DataError& e) {
        if (onPostError)
            onPostError(*this, e.message());
        throw;
    }
    // The posted row goes to the end, or stays where it was, whatever its sort values are.
    // Clearing this makes setSort() order the rows again even for the same text.
    fetchedInOrder_ = false;
    if (state_ == DataSetState::Insert) {
        rows_.append(buffer_);
        cur_ = int(rows_.size()) - 1;
        positions_.appended(buffer_.rowid, cur_);
        eof_ = bof_ = false;
    } else {
        rows_[cur_] = buffer_;
    }
    state_ = DataSetState::Browse;
    buffer_ = {};
    modified_ = false;
    emit rowsReset();
    emit currentRowChanged(cur_);
    scrolled();
}

void DataSet::checkBrowseMode()
{
    if (!editing())
        return;
    // An insert in which no value was stored is dropped, not written: what initNewRow() filled in
    // does not count as a change.
    if (modified_)
        post();
    else
        cancel();
}

void DataSet::remove()
{
    requireActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (rows_.isEmpty())
        throw DataError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Called before the edit is dropped, so a handler that refuses by throwing leaves the edit as
    // it was.
    if (beforeDelete)
        beforeDelete(*this);
    cancel();
    // The store goes first; if it refuses by throwing, the row stays in memory.
    writeDelete(rowAt(cur_));
    rows_.remove(cur_);
    // The store's order lost the row at the same place.
    if (cur_ < fetchedRows_)
        --fetchedRows_;
    // Rows after the removed one have moved down by one, so remembered places and positions no
    // longer fit.
    placedFrom_ = placedTo_ = -1;
    positions_.invalidate();
    // The next row has slid into cur_. Removing index 4 of 5 rows makes 3 current, and removing
    // the only row gives -1.
    if (cur_ >= rows_.size())
        cur_ = int(rows_.size()) - 1;
    eof_ = rows_.isEmpty();
    emit rowsReset();
    emit currentRowChanged(cur_);
    scrolled();
}

// Turns the text into column indexes with directions: "NAZIV ASC, SIFRA DESC" gives the index of
// NAZIV with descending false, then that of SIFRA with true. An unknown field, a third word or
// another direction throws.
QVector<DataSet::SortKey> DataSet::parseSort(const QString& text) const
{
    QVector<SortKey> keys;
    const QStringList items = text.split(u',', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QStringList words = item.simplified().split(u' ');
        Field* f = words.isEmpty() ? nullptr : findField(words[0]);
        const QString dir = words.value(1).toUpper();
        if (!f || words.size() > 2 || !(dir.isEmpty() || dir == u"ASC" || dir == u"DESC"))
            throw DataError(QStringLiteral("Invalid sort order '%1'").arg(item.trimmed()));
        keys.append({f->index(), dir == u"DESC"});
    }
    return keys;
}

void DataSet::setSort(const QString& sortText)
{
    // Called only for its check: a bad text throws before a pending row is posted or the old order
    // is lost.
    parseSort(sortText);
    checkBrowseMode();
    const bool same = sortText.trimmed() == sortText_;
    sortText_ = sortText.trimmed();
    if (!active() || unread_)
        return;
    // Rows read in this order and not posted to since are in it already.
    if (same && fetchedInOrder_)
        return;
    if (fetchesSorted()) {
        const qint64 current = cur_ >= 0 ? rows_[cur_].rowid : -1;
        QVector<DataRow> rows;
        fetch(rows);
        rows_ = std::move(rows);
        rowsFetched();
        fetchedInOrder_ = true;
        const int found = positionOf(current);
        const int before = cur_;
        if (found >= 0) {
            cur_ = found;
        } else {
            // The current row is gone (another writer removed it): the first row is current.
            cur_ = rows_.isEmpty() ? -1 : 0;
            bof_ = true;
            eof_ = rows_.isEmpty();
        }
        emit rowsReset();
        // When the row was found again only its index differs, so the details already show the
        // right rows and need not follow.
        if (found < 0 && (before >= 0 || cur_ >= 0)) {
            emit currentRowChanged(cur_);
            scrolled();
        }
        return;
    }
    const qint64 current = cur_ >= 0 ? rows_[cur_].rowid : -1;
    const DataRow* currentRow = cur_ >= 0 ? &rowAt(cur_) : nullptr;
    // Copied because sorting moves the rows. Rows that have the default id -1 share it, so the
    // values are needed to tell them apart.
    const QVector<QVariant> currentValues = currentRow ? currentRow->values : QVector<QVariant>();
    applySort();
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].rowid == current && rows_[i].values == currentValues)
            cur_ = i;
    emit rowsReset();
}

void DataSet::applySort()
{
    const QVector<SortKey> keys = parseSort(sortText_);
    if (keys.isEmpty())
        return;
    // The comparison below looks straight into values, so every row must be read before the sort
    // starts.
    for (int i = 0; i < rows_.size(); ++i)
        rowAt(i);
    positions_.invalidate();
    // Stable, so rows equal in every key keep the order they had.
    std::stable_sort(rows_.begin(), rows_.end(), [&keys](const DataRow& a, const DataRow& b) {
        for (const SortKey& k : keys) {
            const int c = compareValues(a.values[k.column], b.values[k.column]);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

bool DataSet::locate(const QString& fieldName, const QVariant& value)
{
    return locate(QStringList{fieldName}, QVariantList{value});
}

bool DataSet::locate(const QStringList& fieldNames, const QVariantList& values)
{
    requireActive();
    if (fieldNames.size() != values.size())
        throw DataError(QStringLiteral("locate: %1 fields but %2 values").arg(fieldNames.size()).arg(values.size()));
    QVector<Match> conditions;
    for (int k = 0; k < fieldNames.size(); ++k) {
        const Field& f = field(fieldNames[k]);
        try {
            // The value is brought to the field's own type and form, so that it compares like a
            // stored one. One that cannot be converted equals no row, and the search answers false
            // instead of throwing.
            conditions.append({f.index(), f.normalize(f.convert(values[k]))});
        } catch (const DataError&) {
            return false;
        }
    }
    return locateRow(conditions);
}

bool DataSet::locatePrefix(const QString& fieldName, const QString& text)
{
    requireActive();
    return locateRow({{field(fieldName).index(), text, true}});
}

// A prefix is tested against the text the field displays, not its raw value. Otherwise null
// matches only null, and the rest goes by the same comparison as sorting.
bool DataSet::matches(const DataRow& row, const QVector<Match>& conditions) const
{
    for (const Match& m : conditions) {
        const QVariant& v = row.values[m.column];
        if (m.prefix) {
            const Field& f = field(m.column);
            if (!displayText(v, f.type(), f.scale()).startsWith(m.value.toString(), Qt::CaseInsensitive))
                return false;
        } else if (v.isNull() != m.value.isNull() || compareValues(v, m.value) != 0) {
            return false;
        }
    }
    return true;
}

// The store answers which of its rows match, so that rows not read yet need not be, and the
// first of them in this dataset's order is found by its position.
bool DataSet::locateRow(const QVector<Match>& conditions)
{
    // Moves only when a place was found, so a failed search leaves the position and the two end
    // flags alone.
    const auto locateAt = [this](int at) {
        if (at < 0)
            return false;
        moveTo(at);
        eof_ = bof_ = false;
        return true;
    };
    const std::optional<QSet<qint64>> stored = storedMatches(conditions);
    if (paged()) {
        // The few matching rows are found in the order through the store, without reading the
        // places before them; anything else needs every place.
        if (stored && stored->size() <= 8)
            return locateAt(firstPlace(*stored, [this](qint64 rowid) { return positionOf(rowid); }));
        placeAll();
    }
    if (stored) {
        // The index from row id to place is built once and used by later searches until a change
        // of the rows invalidates it.
        if (!positions_.valid())
            positions_.build(int(rows_.size()), [this](int i) { return rows_[i].rowid; });
        if (!positions_.hasUnstored())
            return locateAt(firstPlace(*stored, [this](qint64 rowid) { return positions_.of(rowid); }));
    }
    // Rows with an id are judged by the store's answer; rows with a negative id, or all of them
    // when the store gave no answer, by their values in memory.
    for (int i = 0; i < rows_.size(); ++i)
        if (stored && rows_[i].rowid >= 0 ? stored->contains(rows_[i].rowid) : matches(rowAt(i), conditions))
            return locateAt(i);
    return false;
}

int DataSet::positionOf(qint64 rowid)
{
    if (rowid < 0)
        return -1;
    if (paged()) {
        // Rows equal in every sort key follow one another: the row is among the first of them.
        const int before = storedRowsBefore(rowid);
        // If 120 rows come before and places 120 to 122 are equal in every key, the scan starts at
        // 120 and meets the row by 122 at the latest. rowAt() reads the places it passes.
        for (int i = std::max(before, 0); before >= 0 && i < fetchedRows_; ++i)
            if (rowAt(i).rowid == rowid)
                return i;
        // Rows posted since the fetch stand after the fetched ones and already have their ids.
        for (int i = fetchedRows_; i < rows_.size(); ++i)
            if (rows_[i].rowid == rowid)
                return i;
        return -1;
    }
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].rowid == rowid)
            return i;
    return -1;
}

void DataSet::placeAll()
{
    for (int i = 0; i < fetchedRows_ && paged();) {
        if (rows_[i].placed()) {
            ++i;
            continue;
        }
        QVector<DataRow*> run;
        const int first = i;
        // Neighbouring unplaced rows form one run and cost one read; rows already placed are
        // stepped over. Only ids are asked for here, and rowAt() reads the values later.
        for (; i < fetchedRows_ && !rows_[i].placed(); ++i)
            run.append(&rows_[i]);
        readPlaces(first, run, false);
        positions_.invalidate();
        unplaced_ -= int(run.size());
    }
    placedFrom_ = placedTo_ = -1;
}

// Reads the unplaced rows around the index: a batch, and twice as many each time the rows are
// walked on from the last read (forwards or backwards), so that walking them all takes a few
// reads instead of one for every batch.
void DataSet::placeAround(int index)
{
    constexpr int mostAtOnce = 1 << 16;
    // Walking forwards from row 0 reads places 0 to 63, then 128 from 64, then 256 from 192, up to
    // 65536 at once. A jump elsewhere starts again at 64.
    if (index == placedTo_ || index == placedFrom_ - 1)
        placedRun_ = std::min(placedRun_ * 2, mostAtOnce);
    else
        placedRun_ = readBatch();
    // A placed row just after the index also means walking backwards, as there is nothing new to
    // read ahead.
    const bool backwards = index == placedFrom_ - 1 || (index + 1 < fetchedRows_ && rows_[index + 1].placed());
    int from = index;
    int to = index + 1;
    if (backwards) {
        while (from > 0 && index - from + 1 < placedRun_ && !rows_[from - 1].placed())
            --from;
    } else {
        while (to < fetchedRows_ && to - index < placedRun_ && !rows_[to].placed())
            ++to;
    }
    QVector<DataRow*> run;
    for (int i = from; i < to; ++i)
        run.append(&rows_[i]);
    readPlaces(from, run, true);
    positions_.invalidate();
    unplaced_ -= int(run.size());
    placedFrom_ = from;
    placedTo_ = to;
}

const DataRow& DataSet::rowAt(int index) const
{
    // The reads below fill the row where it stands in rows_, so this reference shows the result.
    DataRow& row = rows_[index];
    if (!row.placed())
        const_cast<DataSet*>(this)->placeAround(index);
    if (!row.read) {
        // The unread rows after it and, when they are few (moving backwards), before it.
        const int reach = 4 * readBatch();
        QVector<DataRow*> batch;
        for (int i = index; i < rows_.size() && i < index + reach && batch.size() < readBatch(); ++i)
            if (!rows_[i].read)
                batch.append(&rows_[i]);
        for (int i = index - 1; i >= 0 && i > index - reach && batch.size() < readBatch(); --i)
            if (!rows_[i].read)
                batch.append(&rows_[i]);
        const_cast<DataSet*>(this)->readValues(batch);
    }
    return row;
}

int DataSet::viewRowCount() const { return int(rows().size()) + (state_ == DataSetState::Insert ? 1 : 0); }

int DataSet::viewCurrentRow() const
{
    rows();
    // A row being inserted shows after the stored ones: with 10 rows its index is 10 and the view
    // counts 11.
    return state_ == DataSetState::Insert ? int(rows_.size()) : cur_;
}

QVariant DataSet::viewValue(int row, int column) const
{
    // The row being edited shows its buffer, so unposted values are seen; other rows show what is
    // stored. A row or column out of range gives an invalid value.
    if (editing() && row == viewCurrentRow())
        return buffer_.values.value(column);
    if (row < 0 || row >= rows().size())
        return {};
    return rowAt(row).values.value(column);
}

QVariant DataSet::currentValue(int column) const
{
    if (editing())
        return buffer_.values.value(column);
    rows();
    // A closed or empty dataset has no current row, and its values read as invalid instead of
    // throwing.
    if (cur_ < 0)
        return {};
    return rowAt(cur_).values.value(column);
}

void DataSet::storeValue(int column, const QVariant& value)
{
    checkEditing();
    buffer_.values[column] = value;
    // This mark is what makes checkBrowseMode() post the row instead of dropping it.
    modified_ = true;
    emit valueChanged(viewCurrentRow(), column);
}

} // namespace kasomir
