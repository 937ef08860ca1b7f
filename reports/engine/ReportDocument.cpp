#include "reports/engine/ReportDocument.h"

#include <algorithm>

namespace kasomir::report {

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("Title");
    case BandKind::PageHeader:
        return QStringLiteral("PageHeader");
    case BandKind::ColumnHeader:
        return QStringLiteral("ColumnHeader");
    case BandKind::GroupHeader:
        return QStringLiteral("GroupHeader");
    case BandKind::Detail:
        return QStringLiteral("Detail");
    case BandKind::GroupFooter:
        return QStringLiteral("GroupFooter");
    case BandKind::Summary:
        return QStringLiteral("Summary");
    case BandKind::PageFooter:
        return QStringLiteral("PageFooter");
    }
    return {};
}

const Cell* PlacedBand::cell(const QString& cellName) const
{
    for (const Cell& c : cells)
        if (c.name == cellName)
            return &c;
    return nullptr;
}

QString PlacedBand::text(const QString& cellName) const
{
    const Cell* c = cell(cellName);
    return c ? c->text : QString();
}

QStringList PlacedBand::texts() const
{
    QVector<const Cell*> sorted;
    for (const Cell& c : cells)
        if (!c.line && c.image.isNull())
            sorted.append(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Cell* a, const Cell* b) { return a->rect.left() < b->rect.left(); });
    QStringList out;
    for (const Cell* c : sorted)
        out.append(c->text);
    return out;
}

QVector<const PlacedBand*> ReportDocument::bands(const QString& name) const
{
    QVector<const PlacedBand*> out;
    for (const ReportPage& p : pages)
        for (const PlacedBand& b : p.bands)
            if (b.name == name)
                out.append(&b);
    return out;
}

QVector<const PlacedBand*> ReportDocument::bands(BandKind kind) const
{
    QVector<const PlacedBand*> out;
    for (const ReportPage& p : pages)
        for (const PlacedBand& b : p.bands)
            if (b.kind == kind)
                out.append(&b);
    return out;
}

QStringList ReportDocument::lines() const
{
    QStringList out;
    for (const ReportPage& p : pages)
        for (const PlacedBand& b : p.bands)
            out.append(b.name + QStringLiteral(": ") + b.texts().join(QStringLiteral(" | ")));
    return out;
}

} // namespace kasomir::report
