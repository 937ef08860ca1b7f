#include "data/Table.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextCollation.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace kasomir {

namespace {

QString quoted(const QString& name) { return u'"' + name + u'"'; }

// The text as a LIKE pattern that matches it literally, with a backslash as the escape character.
QString literalPattern(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString condition(const FilterTerm& t)
{
    switch (t.match) {
    case FilterTerm::Match::Equal: return QStringLiteral("=?");
    case FilterTerm::Match::Like: return QStringLiteral(" LIKE ?");
    case FilterTerm::Match::Contains:
    case FilterTerm::Match::BeginsWith: return QStringLiteral(" LIKE ? ESCAPE '\\'");
    }
    return {};
}

QVariant boundValue(const FilterTerm& t, const Field& f)
{
    switch (t.match) {
    case FilterTerm::Match::Equal: return f.normalize(f.convert(t.value));
    case FilterTerm::Match::Like: return t.value;
    case FilterTerm::Match::Contains: return u'%' + literalPattern(t.value.toString()) + u'%';
    case FilterTerm::Match::BeginsWith: return literalPattern(t.value.toString()) + u'%';
    }
    return {};
}

bool isTextType(FieldType t) { return t == FieldType::Text || t == FieldType::FixedText; }

// Text in which letter case plays no part (digits, signs) compares equal only to itself.
bool caseless(const QString& text) { return text.toCaseFolded() == text && text.toUpper() == text; }

// A sort key of a row as the rows order by it: null first, then numbers, then text by its
// case-folded bytes (the order of QString's case-insensitive comparison). Small, as there is one
// for every key of every row: a text is held beside the keys.
struct SortValue {
    int rank = 0;
    // The text's place among the texts held.
    quint32 text = 0;
    double number = 0;
    // The text's first sixteen bytes as two numbers, which order most texts in one or two
    // comparisons (names often share their first word: a brand, a kind of goods).
    quint64 head = 0;
    quint64 next = 0;
};

// Eight bytes of the text from `from` as one number, in their order; bytes past its end are 0.
quint64 bytesAt(const std::string& text, std::size_t from)
{
    quint64 head = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        head = (head << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    return head;
}

std::string foldedText(QByteArrayView utf8)
{
    std::string out(utf8.begin(), utf8.end());
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(utf8).toCaseFolded().toStdString();
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return out;
}

SortValue sortValue(const Statement& st, int column, std::vector<std::string>& texts)
{
    if (st.isNull(column))
        return {};
    if (st.isNumber(column))
        return {1, 0, st.number(column), 0};
    texts.push_back(foldedText(st.utf8(column)));
    return {2, quint32(texts.size() - 1), 0, bytesAt(texts.back(), 0), bytesAt(texts.back(), 8)};
}

int compareSortValues(const SortValue& a, const SortValue& b, const std::vector<std::string>& texts)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1)
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (a.head != b.head)
        return a.head < b.head ? -1 : 1;
    if (a.next != b.next)
        return a.next < b.next ? -1 : 1;
    return texts[a.text].compare(texts[b.text]);
}

// Puts the row numbers in the order `before` gives, rows equal in it keeping theirs. Rows stored
// mostly in the order asked for or in its reverse (bills stored oldest first and listed newest
// first, a few stored out of turn) are a few runs in order: those are merged, which reads the
// rows' keys in turn. Rows in no such order are sorted.
template <typename Before>
void sortMostlyOrdered(std::vector<std::size_t>& order, const Before& before)
{
    constexpr std::size_t mostRuns = 64;
    const std::size_t n = order.size();
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < n;) {
        if (starts.size() == mostRuns) {
            std::stable_sort(order.begin(), order.end(), before);
            return;
        }
        starts.push_back(i);
        std::size_t j = i + 1;
        if (j < n && before(order[j], order[j - 1])) {
            // Each row strictly before the one ahead of it: reversed, no two of them are equal.
            while (j < n && before(order[j], order[j - 1]))
                ++j;
            std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
        } else {
            while (j < n && !before(order[j], order[j - 1]))
                ++j;
        }
        i = j;
    }
    starts.push_back(n);
    // Neighbouring runs merged in pairs until one is left; a run merged with the one after it
    // keeps its rows ahead of their equals there.
    while (starts.size() > 2) {
        std::vector<std::size_t> merged{0};
        for (std::size_t r = 0; r + 2 < starts.size(); r += 2) {
            std::inplace_merge(order.begin() + std::ptrdiff_t(starts[r]), order.begin() + std::ptrdiff_t(starts[r + 1]),
                               order.begin() + std::ptrdiff_t(starts[r + 2]), before);
            merged.push_back(starts[r + 2]);
        }
        if (merged.back() != n)
            merged.push_back(n);
        starts = std::move(merged);
    }
}

const TableDef& schemaTable(const QString& name)
{
    const TableDef* t = findTable(name);
    if (!t)
        throw DataError(QStringLiteral("Table '%1' is not part of the store's database").arg(name));
    return *t;
}

} // namespace

Table::Table(Database& db, const QString& tableName) : DataSet(db), def_(schemaTable(tableName))
{
    defineFields(def_.columns);
    QStringList cols;
    QStringList marks;
    for (const ColumnDef& c : def_.columns) {
        cols << quoted(c.name);
        marks << QStringLiteral("?");
    }
    insertSql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(def_.name), cols.join(u','), marks.join(u','));
}

void Table::setFilter(const QVector<FilterTerm>& terms)
{
    for (const FilterTerm& t : terms)
        field(t.field);
    if (terms == filter_)
        return;
    filter_ = terms;
    if (active())
        requery();
}

void Table::setMaster(DataSet& master, const QVector<QPair<QString, QString>>& links)
{
    links_.clear();
    for (const auto& [own, theirs] : links) {
        master.field(theirs);
        links_.append({field(own).index(), theirs});
    }
    master_ = &master;
    followMaster(master);
}

QVector<QVariant> Table::masterValues() const
{
    QVector<QVariant> values;
    for (const auto& link : links_)
        values.append(master_->field(link.second).value());
    return values;
}

void Table::masterChanged()
{
    if (!active() || masterValues() == loadedMasterValues_)
        return;
    checkBrowseMode();
    requery();
}

Table::Selection Table::selection()
{
    QStringList where;
    Selection s;
    if (master_) {
        loadedMasterValues_ = masterValues();
        for (int i = 0; i < links_.size(); ++i) {
            where << quoted(field(links_[i].first).name()) + QStringLiteral("=?");
            s.binds << field(links_[i].first).normalize(field(links_[i].first).convert(loadedMasterValues_[i]));
        }
    }
    for (const FilterTerm& t : filter_) {
        Field& f = field(t.field);
        where << quoted(f.name()) + condition(t);
        s.binds << boundValue(t, f);
    }
    s.where = where.join(QStringLiteral(" AND "));
    return s;
}

bool Table::fetchPlaces(QVector<DataRow>& rows, const Selection& selection)
{
    const QVector<SortKey> keys = sortKeys();
    QStringList order;
    for (const SortKey& k : keys) {
        // Text orders by its case-folded letters, which the rows sorted here do far quicker.
        if (isTextType(field(k.column).type()))
            return false;
        order << quoted(field(k.column).name()) + (k.descending ? QStringLiteral(" DESC") : QString());
    }
    // With no sort the rows come in the order they are stored in, which is that of their ids
    // only when nothing but the ids narrows them.
    if (order.isEmpty() && !selection.where.isEmpty())
        return false;
    const QString from = QStringLiteral(" FROM ") + quoted(def_.name);
    const QString where = selection.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + selection.where;
    // The highest id of the rows counted: rows stored after it are not among them. SQLite counts
    // a table and finds its highest id without reading its rows, and so does the DBF module for
    // a whole table once it has read it through; a selection of a DBF table is read for either,
    // so both come from one reading there.
    const bool oneReading = database().kind() == DatabaseKind::Dbf;
    const bool wholeDbf = oneReading && where.isEmpty();
    Statement count(database().handle(),
                    wholeDbf ? QStringLiteral("SELECT dbf_rows(?1),dbf_last_rowid(?1)")
                             : QStringLiteral("SELECT count(*)") + (oneReading ? QStringLiteral(",max(rowid)") : QString()) +
                                   from + where);
    if (wholeDbf)
        count.bind(1, def_.name);
    for (int i = 0; i < selection.binds.size(); ++i)
        count.bind(i + 1, selection.binds[i]);
    if (!count.step())
        return false;
    const qint64 n = count.value(0).toLongLong();
    if (n < manyRows)
        return false;
    if (oneReading) {
        lastCountedRowid_ = count.value(1).toLongLong();
    } else {
        Statement last(database().handle(), QStringLiteral("SELECT max(rowid)") + from);
        lastCountedRowid_ = last.step() ? last.value(0).toLongLong() : 0;
    }
    QString sql = QStringLiteral("SELECT rowid");
    for (const ColumnDef& c : def_.columns)
        sql += u',' + quoted(c.name);
    sql += from + QStringLiteral(" WHERE ") + (selection.where.isEmpty() ? QString() : selection.where + QStringLiteral(" AND ")) +
           QStringLiteral("rowid<=?") + (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order.join(u',')) +
           QStringLiteral(" LIMIT ? OFFSET ?");
    // Places are read again and again: only an order an index gives (no sorting of the whole
    // selection for each read) is worth it, and only that gives rows equal in every key in one
    // order every time.
    Statement plan(database().handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (plan.step())
        if (plan.value(3).toString().contains(QLatin1String("TEMP B-TREE")))
            return false;
    placesSql_ = sql;
    placesSelection_ = selection;
    // Room for the rows posted after, without moving these.
    rows.reserve(qsizetype(n) + 1024);
    rows.resize(qsizetype(n), DataRow{DataRow::unplaced, {}, false});
    return true;
}

void Table::fetch(QVector<DataRow>& rows)
{
    placesSql_.clear();
    const Selection selected = selection();
    if (fetchPlaces(rows, selected))
        return;
    const QVector<SortKey> keys = sortKeys();
    QString sql = QStringLiteral("SELECT rowid");
    for (const SortKey& k : keys)
        sql += u',' + quoted(field(k.column).name());
    sql += QStringLiteral(" FROM ") + quoted(def_.name);
    if (!selected.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + selected.where;
    Statement st(database().handle(), sql);
    for (int i = 0; i < selected.binds.size(); ++i)
        st.bind(i + 1, selected.binds[i]);
    std::vector<qint64> rowids;
    std::vector<SortValue> values;
    std::vector<std::string> texts;
    const std::size_t width = std::size_t(keys.size());
    while (st.step()) {
        rowids.push_back(st.value(0).toLongLong());
        for (std::size_t k = 0; k < width; ++k)
            values.push_back(sortValue(st, int(k) + 1, texts));
    }
    // Sorted here on keys folded once per row: far quicker than the engine's sorting through
    // a collation, and rows equal in every key keep the order they are stored in.
    std::vector<std::size_t> order(rowids.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const auto before = [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < width; ++k) {
            const int c = compareSortValues(values[a * width + k], values[b * width + k], texts);
            if (c != 0)
                return keys[int(k)].descending ? c > 0 : c < 0;
        }
        return false;
    };
    if (width > 0)
        sortMostlyOrdered(order, before);
    rows.reserve(qsizetype(rowids.size()));
    for (const std::size_t i : order)
        rows.append(DataRow{rowids[i], {}, false});
}

void Table::readValues(const QVector<DataRow*>& rows)
{
    QString sql = QStringLiteral("SELECT rowid");
    for (const ColumnDef& c : def_.columns)
        sql += u',' + quoted(c.name);
    // One statement text for every batch, kept prepared: the places a short batch leaves are null.
    sql += QStringLiteral(" FROM ") + quoted(def_.name) + QStringLiteral(" WHERE rowid IN (?");
    for (int i = 1; i < readBatch(); ++i)
        sql += QStringLiteral(",?");
    sql += u')';
    Statement st(database().handle(), sql);
    QHash<qint64, DataRow*> byRowid;
    for (int i = 0; i < rows.size(); ++i) {
        st.bind(i + 1, rows[i]->rowid);
        byRowid.insert(rows[i]->rowid, rows[i]);
    }
    while (st.step()) {
        DataRow* row = byRowid.value(st.value(0).toLongLong());
        if (row)
            readRow(st, *row);
    }
    // A row another writer removed since the rows were read shows empty.
    for (DataRow* row : rows)
        if (!row->read) {
            row->values = QVector<QVariant>(fieldCount());
            row->read = true;
        }
}

void Table::readRow(const Statement& st, DataRow& row) const
{
    row.values.clear();
    row.values.reserve(fieldCount());
    for (int c = 0; c < fieldCount(); ++c) {
        const QVariant raw = st.value(c + 1);
        try {
            row.values.append(field(c).normalize(field(c).convert(raw)));
        } catch (const DataError&) {
            row.values.append(raw);
        }
    }
    row.read = true;
}

void Table::readPlaces(int first, const QVector<DataRow*>& rows, bool withValues)
{
    Statement st(database().handle(), placesSql_);
    int bound = 0;
    for (const QVariant& v : std::as_const(placesSelection_.binds))
        st.bind(++bound, v);
    st.bind(++bound, lastCountedRowid_);
    st.bind(++bound, qint64(rows.size()));
    st.bind(++bound, qint64(first));
    int i = 0;
    for (; i < rows.size() && st.step(); ++i) {
        DataRow& row = *rows[i];
        row.rowid = st.value(0).toLongLong();
        if (withValues)
            readRow(st, row);
    }
    // Places no row fills any more: another writer removed rows since they were counted.
    for (; i < rows.size(); ++i)
        *rows[i] = DataRow{-1, QVector<QVariant>(fieldCount()), true};
}

int Table::storedRowsBefore(qint64 rowid) const
{
    if (placesSql_.isEmpty() || rowid > lastCountedRowid_)
        return -1;
    const QVector<SortKey> keys = sortKeys();
    const QString from = QStringLiteral(" FROM ") + quoted(def_.name) + QStringLiteral(" WHERE ") +
                         (placesSelection_.where.isEmpty() ? QString() : placesSelection_.where + QStringLiteral(" AND "));
    QString columns = QStringLiteral("rowid");
    for (const SortKey& k : keys)
        columns += u',' + quoted(field(k.column).name());
    Statement own(database().handle(), QStringLiteral("SELECT ") + columns + from + QStringLiteral("rowid=?"));
    int bound = 0;
    for (const QVariant& v : std::as_const(placesSelection_.binds))
        own.bind(++bound, v);
    own.bind(++bound, rowid);
    if (!own.step())
        return -1;
    // Rows before it: those whose first differing key comes first in the order (nulls first
    // going up, last going down); with no sort, those stored before it.
    QStringList before;
    QVector<QVariant> binds;
    QStringList equalSoFar;
    QVector<QVariant> equalBinds;
    for (int k = 0; k < keys.size(); ++k) {
        const QString column = quoted(field(keys[k].column).name());
        const QVariant value = own.value(k + 1);
        QString comes;
        QVector<QVariant> comesBinds;
        if (value.isNull()) {
            if (keys[k].descending)
                comes = column + QStringLiteral(" IS NOT NULL");
        } else {
            comes = keys[k].descending ? column + QStringLiteral(">?") : u'(' + column + QStringLiteral(" IS NULL OR ") + column + QStringLiteral("<?)");
            comesBinds << value;
        }
        if (!comes.isEmpty()) {
            before << u'(' + (equalSoFar + QStringList{comes}).join(QStringLiteral(" AND ")) + u')';
            binds << equalBinds << comesBinds;
        }
        equalSoFar << (value.isNull() ? column + QStringLiteral(" IS NULL") : column + QStringLiteral("=?"));
        if (!value.isNull())
            equalBinds << value;
    }
    if (keys.isEmpty()) {
        before << QStringLiteral("rowid<?");
        binds << rowid;
    }
    if (before.isEmpty())
        return 0;
    Statement count(database().handle(), QStringLiteral("SELECT count(*)") + from + QStringLiteral("rowid<=? AND (") +
                                             before.join(QStringLiteral(" OR ")) + u')');
    bound = 0;
    for (const QVariant& v : std::as_const(placesSelection_.binds))
        count.bind(++bound, v);
    count.bind(++bound, lastCountedRowid_);
    for (const QVariant& v : std::as_const(binds))
        count.bind(++bound, v);
    return count.step() ? int(count.value(0).toLongLong()) : -1;
}

bool Table::movesInOrder(const DataRow& before, const DataRow& after) const
{
    const auto changed = [&](int column) {
        const QVariant& a = after.values.value(column);
        const QVariant& b = before.values.value(column);
        return a.isNull() != b.isNull() || a != b;
    };
    for (const SortKey& k : sortKeys())
        if (changed(k.column))
            return true;
    for (const auto& link : links_)
        if (changed(link.first))
            return true;
    for (const FilterTerm& t : filter_)
        if (changed(field(t.field).index()))
            return true;
    return false;
}

std::optional<QSet<qint64>> Table::storedMatches(const QVector<Match>& conditions) const
{
    if (conditions.isEmpty())
        return std::nullopt;
    QStringList where;
    QVector<QVariant> binds;
    const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
    for (const Match& m : conditions) {
        const Field& f = field(m.column);
        const QString column = quoted(f.name());
        if (m.prefix) {
            if (!isTextType(f.type()))
                return std::nullopt;
            const QString text = m.value.toString();
            where << QStringLiteral("substr(ifnull(%1,''),1,?)=?").arg(column) + collate;
            binds << qint64(text.size()) << text;
        } else if (m.value.isNull()) {
            where << column + QStringLiteral(" IS NULL");
        } else {
            const bool folded = isTextType(f.type()) && !caseless(m.value.toString());
            where << column + QStringLiteral("=?") + (folded ? collate : QString());
            binds << m.value;
        }
    }
    Statement st(database().handle(), QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                                          .arg(quoted(def_.name), where.join(QStringLiteral(" AND "))));
    for (int i = 0; i < binds.size(); ++i)
        st.bind(i + 1, binds[i]);
    QSet<qint64> rowids;
    while (st.step())
        rowids.insert(st.value(0).toLongLong());
    return rowids;
}

void Table::initNewRow(DataRow& row)
{
    if (!master_)
        return;
    const QVector<QVariant> values = masterValues();
    for (int i = 0; i < links_.size(); ++i)
        row.values[links_[i].first] = field(links_[i].first).normalize(field(links_[i].first).convert(values[i]));
}

void Table::writeInsert(DataRow& row)
{
    database().checkRow(def_, row.values, -1);
    Statement st(database().handle(), insertSql_);
    for (int i = 0; i < row.values.size(); ++i)
        st.bind(i + 1, row.values[i]);
    st.step();
    row.rowid = sqlite3_last_insert_rowid(database().handle());
}

void Table::writeUpdate(const DataRow& before, const DataRow& after)
{
    QStringList sets;
    QVector<QVariant> binds;
    for (int i = 0; i < after.values.size(); ++i) {
        const QVariant& a = after.values[i];
        const QVariant& b = before.values[i];
        if (a.isNull() != b.isNull() || a != b) {
            sets << quoted(def_.columns[i].name) + QStringLiteral("=?");
            binds << a;
        }
    }
    if (sets.isEmpty())
        return;
    database().checkRow(def_, after.values, after.rowid);
    // The places not read yet are read as the rows stand now, before this one moves.
    if (paged() && movesInOrder(before, after))
        placeAll();
    Statement st(database().handle(),
                 QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoted(def_.name), sets.join(u',')));
    for (int i = 0; i < binds.size(); ++i)
        st.bind(i + 1, binds[i]);
    st.bind(int(binds.size()) + 1, after.rowid);
    st.step();
    if (sqlite3_changes(database().handle()) == 0)
        throw DataError(QStringLiteral("The row no longer exists in table %1").arg(def_.name));
}

void Table::writeDelete(const DataRow& row)
{
    Statement st(database().handle(), QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoted(def_.name)));
    st.bind(1, row.rowid);
    st.step();
    if (sqlite3_changes(database().handle()) == 0)
        throw DataError(QStringLiteral("The row no longer exists in table %1").arg(def_.name));
}

} // namespace kasomir
