/*
 * Keeps the articles in one vector sorted by SIFRA and arrival number, with two hash indexes and a
 * cursor beside it. The cursor and the indexes hold row keys, not positions, so they stay valid
 * when rows shift; lowerBound() turns a key into its present position by binary search. Rows
 * coming in are checked by refusal() before anything is touched, and their texts are cut by
 * fitted(). Changes to the rows are noted in save_, singly or as a demand to write the whole file.
 */
#include "data/mirror/ArticleMirror.h"

#include <algorithm>
#include <cmath>

namespace kasomir {

namespace {

QString rangeRefusal(const char* field, qint64 value, qint64 min, qint64 max)
{
    return QStringLiteral("Vrednost %1 nije dozvoljena za polje %2. Dozvoljeno je od %3 do %4.")
        .arg(value)
        .arg(QLatin1String(field))
        .arg(min)
        .arg(max);
}

} // namespace

MirrorRow ArticleMirror::testRow()
{
    return {QStringLiteral("0000000000000"), 1, QStringLiteral(" "), QStringLiteral("TEST ARTIKAL 1"), 1.0, 0};
}

int ArticleMirror::capacity(int model)
{
    switch (model) {
    case 1: return 4000;
    case 2:
    case 3: return 3000;
    case 4: return 60000;
    case 5: return 12000;
    default: return 0;
    }
}

// Only pads: "123" becomes "0000000000123", an empty code becomes 13 zeros, and a longer code
// comes back uncut.
QString ArticleMirror::padKsifra(const QString& ksifra)
{
    return ksifra.rightJustified(kKsifraWidth, QLatin1Char('0'));
}

QString ArticleMirror::refusal(const MirrorRow& row)
{
    if (row.SIFRA < kMinSifra || row.SIFRA > kMaxSifra)
        return rangeRefusal("SIFRA", row.SIFRA, kMinSifra, kMaxSifra);
    if (row.PORESKA_GRUPA < kMinPoreskaGrupa || row.PORESKA_GRUPA > kMaxPoreskaGrupa)
        return rangeRefusal("PORESKA_GRUPA", row.PORESKA_GRUPA, kMinPoreskaGrupa, kMaxPoreskaGrupa);
    if (!std::isfinite(row.CENA))
        return QStringLiteral("Vrednost %1 nije dozvoljena za polje CENA: cena mora biti broj.").arg(row.CENA);
    return {};
}

MirrorRow ArticleMirror::fitted(MirrorRow row)
{
    row.KSIFRA.truncate(kKsifraWidth);
    row.BARKOD.truncate(kBarkodWidth);
    row.NAZIV.truncate(kNazivWidth);
    return row;
}

// Gives count() when every key is smaller; insert() can use that as it is, but findSifra() must
// check for it first.
int ArticleMirror::lowerBound(const Key& key) const
{
    const auto it = std::lower_bound(rows_.cbegin(), rows_.cend(), key,
                                     [](const Entry& e, const Key& k) { return e.key < k; });
    return static_cast<int>(it - rows_.cbegin());
}

int ArticleMirror::position() const
{
    return cursor_ ? lowerBound(*cursor_) : count();
}

void ArticleMirror::setPosition(int pos)
{
    if (pos >= 0 && pos < count())
        cursor_ = rows_[static_cast<size_t>(pos)].key;
    else
        cursor_.reset();
}

void ArticleMirror::next()
{
    if (cursor_)
        setPosition(position() + 1);
}

void ArticleMirror::addToIndexes(const Entry& entry)
{
    const QString ksifra = entry.row.KSIFRA.trimmed();
    if (!ksifra.isEmpty())
        byKsifra_[ksifra].insert(entry.key);
    const QString barkod = entry.row.BARKOD.trimmed();
    if (!barkod.isEmpty())
        byBarkod_[barkod].insert(entry.key);
}

// Finds the index entries by the texts the row holds now, so it must run before entry.row is
// overwritten or erased; otherwise the old text would keep a key that no longer belongs to it.
void ArticleMirror::removeFromIndexes(const Entry& entry)
{
    const auto remove = [&entry](Index& index, const QString& text) {
        const auto it = index.find(text);
        if (it == index.end())
            return;
        it->erase(entry.key);
        if (it->empty())
            index.erase(it);
    };
    remove(byKsifra_, entry.row.KSIFRA.trimmed());
    remove(byBarkod_, entry.row.BARKOD.trimmed());
}

void ArticleMirror::insert(const Key& key, MirrorRow row)
{
    const auto at = rows_.insert(rows_.begin() + lowerBound(key), Entry{key, std::move(row)});
    addToIndexes(*at);
    cursor_ = key;
}

void ArticleMirror::eraseAt(int pos)
{
    removeFromIndexes(rows_[static_cast<size_t>(pos)]);
    rows_.erase(rows_.begin() + pos);
}

void ArticleMirror::record(MirrorChange change)
{
    if (save_.whole)
        return;
    // Past this many changes the whole file costs no more to write than the changes.
    if (save_.changes.size() >= std::max<size_t>(1024, rows_.size())) {
        recordWhole();
        return;
    }
    save_.changes.push_back(std::move(change));
}

void ArticleMirror::recordWhole()
{
    save_.whole = true;
    save_.changes.clear();
}

QString ArticleMirror::append(MirrorRow row)
{
    const QString refused = refusal(row);
    if (!refused.isEmpty())
        return refused;
    insert(Key{row.SIFRA, nextSeq_++}, fitted(std::move(row)));
    record({MirrorChange::Kind::Append, 0, current()});
    return {};
}

QString ArticleMirror::setCurrent(MirrorRow row)
{
    if (!cursor_)
        return QStringLiteral("Nema tekuceg artikla za izmenu.");
    const QString refused = refusal(row);
    if (!refused.isEmpty())
        return refused;
    const int pos = position();
    Entry& entry = rows_[static_cast<size_t>(pos)];
    if (entry.key.sifra == row.SIFRA) {
        // Fitted before comparing, since the stored texts are already cut: a 40-character NAZIV
        // whose first 36 characters match counts as unchanged.
        MirrorRow stored = fitted(std::move(row));
        // The same row again (a write-all that the device takes as it was) changes nothing.
        if (stored == entry.row)
            return {};
        removeFromIndexes(entry);
        entry.row = std::move(stored);
        addToIndexes(entry);
    } else {
        // A new SIFRA needs a new key, as rows_ is sorted by it. The fresh nextSeq_ places the row
        // after those of the same SIFRA, and insert() replaces the cursor's key, whose row
        // eraseAt() has just removed.
        eraseAt(pos);
        insert(Key{row.SIFRA, nextSeq_++}, fitted(std::move(row)));
    }
    // pos is the place before any move, because replaying the change selects the row there and
    // then calls setCurrent() again.
    record({MirrorChange::Kind::Replace, pos, current()});
    return {};
}

void ArticleMirror::deleteCurrent()
{
    if (!cursor_)
        return;
    const int pos = position();
    eraseAt(pos);
    // After the erase, pos is the row that followed; if the last row went, pos equals count() and
    // the cursor goes past the end.
    setPosition(pos);
    record({MirrorChange::Kind::Delete, pos, {}});
}

void ArticleMirror::clear()
{
    rows_.clear();
    byKsifra_.clear();
    byBarkod_.clear();
    cursor_.reset();
    recordWhole();
}

QString ArticleMirror::replaceAll(const std::vector<MirrorRow>& rows)
{
    for (const MirrorRow& row : rows) {
        const QString refused = refusal(row);
        if (!refused.isEmpty())
            return refused;
    }
    clear();
    rows_.reserve(rows.size());
    for (const MirrorRow& row : rows)
        rows_.push_back(Entry{Key{row.SIFRA, nextSeq_++}, fitted(row)});
    std::stable_sort(rows_.begin(), rows_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (const Entry& entry : rows_)
        addToIndexes(entry);
    first();
    return {};
}

int ArticleMirror::findSifra(qint32 sifra) const
{
    // Sequence 0 is the lowest possible, so the search lands on the first row of this SIFRA if
    // there is one.
    const int pos = lowerBound(Key{sifra, 0});
    return pos < count() && rows_[static_cast<size_t>(pos)].key.sifra == sifra ? pos : -1;
}

std::vector<int> ArticleMirror::matches(const QString& ksifra, const QString& barkod) const
{
    // The set merges a row found by both code and barcode into one, and its key order makes the
    // positions ascend.
    std::set<Key> keys;
    const auto collect = [&keys](const Index& index, const QString& text) {
        if (text.isEmpty())
            return;
        const auto it = index.constFind(text);
        if (it != index.cend())
            keys.insert(it->cbegin(), it->cend());
    };
    collect(byKsifra_, ksifra.trimmed());
    collect(byBarkod_, barkod.trimmed());
    std::vector<int> positions;
    positions.reserve(keys.size());
    for (const Key& key : keys)
        positions.push_back(lowerBound(key));
    return positions;
}

qint32 ArticleMirror::nextFreeNumber(int model) const
{
    // The sort order puts the highest SIFRA last. With 703 there, model 1 gets 705 and other
    // models 704; with 60000 the result is 60001, which append() refuses.
    const qint32 next = rows_.empty() ? 1 : rows_.back().key.sifra + 1;
    return model == 1 && next == 704 ? 705 : next;
}

} // namespace kasomir
