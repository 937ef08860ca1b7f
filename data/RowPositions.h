#pragma once

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

namespace kasomir {

// Where each stored row sits among a dataset's rows, by its row id: a locate that the store
// answered with a few row ids finds them without walking every row held. Built when first
// asked after the rows were read, sorted or removed from; a row appended with a higher row id
// than any before it is added.
class RowPositions {
public:
    bool valid() const { return valid_; }
    void invalidate()
    {
        valid_ = false;
        byRowid_.clear();
        byRowid_.shrink_to_fit();
    }

    // rowidAt(i) is the row id of row i of count; a negative row id is a row not stored yet.
    template <typename RowidAt>
    void build(int count, const RowidAt& rowidAt)
    {
        byRowid_.clear();
        byRowid_.reserve(std::size_t(count));
        unstored_ = false;
        for (int i = 0; i < count; ++i) {
            const qint64 rowid = rowidAt(i);
            if (rowid < 0)
                unstored_ = true;
            else
                byRowid_.emplace_back(rowid, i);
        }
        std::sort(byRowid_.begin(), byRowid_.end());
        valid_ = true;
    }

    void appended(qint64 rowid, int position)
    {
        if (!valid_)
            return;
        if (rowid >= 0 && (byRowid_.empty() || byRowid_.back().first < rowid))
            byRowid_.emplace_back(rowid, position);
        else
            invalidate();
    }

    // True when some row is not stored yet (it has no row id to be found by).
    bool hasUnstored() const { return unstored_; }
    // The first position of the row with that id; -1 when none holds it.
    int of(qint64 rowid) const
    {
        const auto it = std::lower_bound(byRowid_.begin(), byRowid_.end(), std::pair<qint64, int>(rowid, -1));
        return it != byRowid_.end() && it->first == rowid ? it->second : -1;
    }

private:
    std::vector<std::pair<qint64, int>> byRowid_;
    bool valid_ = false;
    bool unstored_ = false;
};

} // namespace kasomir
