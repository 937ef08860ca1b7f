#pragma once

#include <QHash>
#include <QString>

#include <compare>
#include <optional>
#include <set>
#include <vector>

namespace kasomir {

// One article of the fiscal device's article table as the program knows it.
struct MirrorRow {
    QString KSIFRA;            // code of the shop's article (ARTIKLI.SIFRA) it stands for
    qint32 SIFRA = 0;          // device article number (PLU)
    QString BARKOD;            // barcode held by the device; empty or a blank when none
    QString NAZIV;             // name as held by the device
    double CENA = 0.0;         // unit price
    qint16 PORESKA_GRUPA = 0;  // tax group 0..8

    bool operator==(const MirrorRow&) const = default;
};

// One change of the mirror, as the file records it when it is saved.
struct MirrorChange {
    enum class Kind { Append, Replace, Delete };
    Kind kind = Kind::Append;
    int position = 0;  // Replace and Delete: the row's position when it changed
    MirrorRow row;     // Append and Replace: the row as stored

    bool operator==(const MirrorChange&) const = default;
};

// How far the mirror's file is behind the mirror. The mirror keeps it because every part of
// the program that saves the mirror shares this one mirror; ArticleMirrorFile reads and sets it.
struct MirrorSaveState {
    bool whole = true;                  // only writing the whole file brings it in step
    std::vector<MirrorChange> changes;  // otherwise: the changes since it was in step, in order
    qint64 rowsBytes = 0;               // the file's size when it was last written whole
    qint64 changesBytes = 0;            // what has been added to it since
};

// The local article mirror: the program's copy of the device's article table, ordered by
// SIFRA. SIFRA is not unique: rows with the same SIFRA keep the order in which they came.
// Like a dataset it has a current row (the cursor), which follows its row when other rows
// are added or deleted. Look-ups by SIFRA, by article code and by barcode are O(log n).
class ArticleMirror {
public:
    static constexpr int kKsifraWidth = 13;
    static constexpr int kBarkodWidth = 13;
    static constexpr int kNazivWidth = 36;
    // The field holds a 16-bit signed number, widened upwards so that every device article
    // number of every model (up to 60000) fits.
    static constexpr qint32 kMinSifra = -32768;
    static constexpr qint32 kMaxSifra = 60000;
    static constexpr qint16 kMinPoreskaGrupa = 0;
    static constexpr qint16 kMaxPoreskaGrupa = 8;

    // The row the mirror starts with when there is no mirror file yet.
    static MirrorRow testRow();

    // Rows the device of this model code holds; 0 for an unknown code.
    static int capacity(int model);

    // An article code as the grid stores it: padded on the left with "0" to 13 characters.
    static QString padKsifra(const QString& ksifra);

    // Why the row cannot be stored (a SIFRA or PORESKA_GRUPA out of its range, a CENA that is
    // no finite number), for the user;
    // empty when it can. Texts that are too long are no reason: they are cut to their width.
    static QString refusal(const MirrorRow& row);

    int count() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // The row at a position of the SIFRA order, 0 <= pos < count().
    const MirrorRow& at(int pos) const
    {
        Q_ASSERT(pos >= 0 && pos < count());
        return rows_[static_cast<size_t>(pos)].row;
    }

    // Cursor: position() is count() when the cursor is past the last row.
    int position() const;
    bool eof() const { return !cursor_.has_value(); }
    void setPosition(int pos);
    void first() { setPosition(0); }
    void next();
    // The current row; only while the cursor is on a row (not eof()).
    const MirrorRow& current() const { return at(position()); }

    // Adds a row in SIFRA order, after rows of the same SIFRA, and makes it current.
    // A refused row changes nothing; the refusal is returned, empty on success.
    QString append(MirrorRow row);
    // Replaces the current row (the cursor must be on a row); a new SIFRA moves it, after
    // the rows of that SIFRA, and the cursor follows it. A refused row changes nothing.
    QString setCurrent(MirrorRow row);
    // Deletes the current row; the next row becomes current (past the end after the last).
    void deleteCurrent();
    void clear();
    // Replaces every row by rows (kept in their order among equal SIFRA), cursor on the first.
    // When one of them is refused nothing changes and the refusal is returned.
    QString replaceAll(const std::vector<MirrorRow>& rows);

    // What a save of the mirror has to write.
    const MirrorSaveState& saveState() const { return save_; }
    MirrorSaveState& saveState() { return save_; }

    // Position of the first row with this SIFRA, or -1.
    int findSifra(qint32 sifra) const;
    // Positions, in order, of the rows that hold the article: trimmed KSIFRA equal to the
    // trimmed code, or trimmed BARKOD equal to the trimmed barcode; letter case counts, and
    // an empty code or barcode matches nothing.
    std::vector<int> matches(const QString& ksifra, const QString& barkod) const;
    // The number a new article gets: the last row's SIFRA + 1 (1 for an empty mirror);
    // model 1 skips 704.
    qint32 nextFreeNumber(int model) const;

private:
    struct Key {
        qint32 sifra;
        quint64 seq;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        Key key;
        MirrorRow row;
    };
    using Index = QHash<QString, std::set<Key>>;

    static MirrorRow fitted(MirrorRow row);
    int lowerBound(const Key& key) const;
    void insert(const Key& key, MirrorRow row);
    void eraseAt(int pos);
    void addToIndexes(const Entry& entry);
    void removeFromIndexes(const Entry& entry);
    void record(MirrorChange change);
    void recordWhole();

    std::vector<Entry> rows_;
    Index byKsifra_;
    Index byBarkod_;
    std::optional<Key> cursor_;
    quint64 nextSeq_ = 0;
    MirrorSaveState save_;
};

} // namespace kasomir
