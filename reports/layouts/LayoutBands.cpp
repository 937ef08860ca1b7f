#include "reports/layouts/LayoutBands.h"

#include "core/Scheduler.h"
#include "dialogs/ModalModel.h"
#include "reports/engine/RegionalDate.h"

namespace kasomir::layouts {

using namespace report;

Band& addTitle(Report& r)
{
    Band& b = r.band(BandKind::Title, 12);
    b.add(Element::expression(QStringLiteral("title"), {0, 1, 190, 8}, [&r] { return r.title; }, Qt::AlignHCenter))
        .bold()
        .size(12);
    return b;
}

void addPageNumber(Band& band, const QString& caption)
{
    band.add(Element::label(QStringLiteral("strana"), {150, 0, 24, RowHeight}, caption, Qt::AlignRight));
    band.add(Element::pageNumber(QStringLiteral("page"), {175, 0, 15, RowHeight}));
}

void addToday(Band& band, Scheduler& clock, bool withTime)
{
    band.add(Element::expression(QStringLiteral("datum"), {0, 0, 60, RowHeight}, [&clock] {
        return QStringLiteral("Datum: ") + regionalDateText(clock.currentDateTime().date());
    }));
    if (withTime)
        band.add(Element::expression(QStringLiteral("vreme"), {60, 0, 50, RowHeight}, [&clock] {
            return QStringLiteral("Vreme: ") + clock.currentDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        }));
}

void addCaptions(Band& band, const QVector<Column>& columns, double top)
{
    for (const Column& c : columns)
        if (!c.caption.isEmpty())
            band.add(Element::label(QStringLiteral("h_") + c.name, cellRect(c, top), c.caption, c.alignment)).bold();
    band.add(Element::line(QStringLiteral("rule"), {0, top + RowHeight + 0.5, 190, 0}));
}

Band& addColumnHeader(Report& r, const QVector<Column>& columns)
{
    Band& b = r.band(BandKind::ColumnHeader, RowHeight + 2);
    addCaptions(b, columns);
    return b;
}

Band& addDetail(Report& r, const QVector<Column>& columns)
{
    Band& b = r.band(BandKind::Detail, RowHeight);
    for (const Column& c : columns) {
        if (c.field == QStringLiteral("#"))
            b.add(Element::rowNumber(c.name, cellRect(c), c.alignment));
        else if (!c.field.isEmpty())
            b.add(Element::field(c.name, cellRect(c), c.field, c.format, c.alignment));
        else
            b.add(Element::label(c.name, cellRect(c), {}, c.alignment));
    }
    return b;
}

Band& addSummary(Report& r, std::vector<Element> totals)
{
    Band& b = r.band(BandKind::Summary, RowHeight + 3);
    b.add(Element::line(QStringLiteral("rule"), {0, 1, 190, 0}));
    for (Element& e : totals) {
        e.rect.translate(0, 2);
        b.add(std::move(e)).bold();
    }
    return b;
}

QRectF cellRect(const Column& c, double top, double height) { return {c.left, top, c.width, height}; }

void closeAsker(ModalModel* asker)
{
    if (asker && asker->showing())
        asker->close();
}

} // namespace kasomir::layouts
