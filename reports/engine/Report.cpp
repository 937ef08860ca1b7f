/*
 * Lays a report out as pages of positioned text cells. Bands and groups are declared first;
 * generate() then runs onStart, creates a Layout for that run and walks the dataset. Detail, group
 * and summary bands go through Layout::print, which starts a new page when needed, while newPage
 * and placeFooter set the page's own bands. Cell texts are fixed at the moment a band is placed.
 * Sums are keyed by element address, so no band may gain or lose elements during a run.
 */
#include "reports/engine/Report.h"

#include "reports/engine/RegionalDate.h"

#include "core/Numbers.h"
#include "data/DataSet.h"

#include <QLocale>

#include <stdexcept>
#include <unordered_map>

namespace kasomir::report {

QString formatNumber(double value, const QString& format, const QLocale& locale)
{
    const auto isPattern = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    qsizetype begin = 0;
    while (begin < format.size() && !isPattern(format[begin]))
        ++begin;
    qsizetype end = begin;
    while (end < format.size() && isPattern(format[end]))
        ++end;
    const QString pattern = format.mid(begin, end - begin);

    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integral = point < 0 ? pattern : pattern.left(point);
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    const int decimals = int(fraction.size());
    // Decimals up to the last '0' are fixed and later ones optional. "0.0#" gives decimals 2 and
    // fixedDecimals 1, so 2.5 is first written 2.50 and then cut to 2.5.
    const int fixedDecimals = int(fraction.lastIndexOf(QLatin1Char('0')) + 1);
    const bool grouped = integral.contains(QLatin1Char(','));
    const bool leadingZero = integral.contains(QLatin1Char('0'));

    double rounded = MyRound(-decimals, value);
    if (rounded == 0)
        rounded = 0; // no "-0"
    QLocale loc = locale;
    loc.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = loc.toString(rounded, 'f', decimals);
    if (fixedDecimals < decimals) {
        const QString dp = loc.decimalPoint();
        const qsizetype dot = text.indexOf(dp);
        qsizetype cut = text.size();
        while (cut > dot + dp.size() + fixedDecimals && text[cut - 1] == QLatin1Char('0'))
            --cut;
        // With "0.##" the value 2 shrinks from 2.00 to a bare trailing point, which is dropped
        // too.
        if (cut == dot + dp.size())
            cut = dot;
        text.truncate(cut);
    }
    // "#.00" prints 0.5 as .50 and -0.5 as -.50. A text that is just 0 stays, or nothing would be
    // printed.
    if (!leadingZero && std::abs(rounded) < 1) {
        const QString zero = QStringLiteral("0");
        const qsizetype at = text.startsWith(loc.negativeSign()) ? loc.negativeSign().size() : 0;
        if (text.mid(at, 1) == zero && text.size() > at + 1)
            text.remove(at, 1);
    }
    return format.left(begin) + text + format.mid(end);
}

Element Element::label(const QString& name, QRectF rect, const QString& text, Qt::Alignment a)
{
    Element e;
    e.kind = Kind::Label;
    e.name = name;
    e.rect = rect;
    e.text = text;
    e.alignment = a;
    return e;
}

Element Element::field(const QString& name, QRectF rect, const QString& column, const QString& format, Qt::Alignment a)
{
    Element e = label(name, rect, {}, a);
    e.kind = Kind::Field;
    e.column = column;
    e.format = format;
    return e;
}

Element Element::expression(const QString& name, QRectF rect, std::function<QString()> text, Qt::Alignment a)
{
    Element e = label(name, rect, {}, a);
    e.kind = Kind::Expression;
    e.textOf = std::move(text);
    return e;
}

Element Element::sum(const QString& name, QRectF rect, const QString& column, const QString& format, Qt::Alignment a)
{
    Element e = label(name, rect, {}, a);
    e.kind = Kind::Sum;
    e.column = column;
    e.format = format;
    return e;
}

// The value function is called after the detail row has been placed, so it sees what that row's
// handler and expressions computed.
Element Element::sumOf(const QString& name, QRectF rect, std::function<double()> value, const QString& format,
                       Qt::Alignment a)
{
    Element e = label(name, rect, {}, a);
    e.kind = Kind::Sum;
    e.valueOf = std::move(value);
    e.format = format;
    return e;
}

Element Element::pageNumber(const QString& name, QRectF rect, Qt::Alignment a)
{
    Element e = label(name, rect, {}, a);
    e.kind = Kind::PageNumber;
    return e;
}

Element Element::rowNumber(const QString& name, QRectF rect, Qt::Alignment a)
{
    Element e = label(name, rect, {}, a);
    e.kind = Kind::RowNumber;
    return e;
}

Element Element::picture(const QString& name, QRectF rect, const QImage& image)
{
    Element e = label(name, rect, {});
    e.kind = Kind::Image;
    e.image = image;
    return e;
}

Element Element::line(const QString& name, QRectF rect)
{
    Element e = label(name, rect, {});
    e.kind = Kind::Line;
    return e;
}

// The returned reference holds only until the next add to this band, which may move the vector's
// elements.
Element& Band::add(Element e)
{
    elements.push_back(std::move(e));
    return elements.back();
}

Element& Band::element(const QString& elementName)
{
    for (Element& e : elements)
        if (e.name == elementName)
            return e;
    throw std::out_of_range("no report element " + elementName.toStdString() + " in band " + name.toStdString());
}

// The deque keeps earlier bands in place as new ones are added, so the references returned here
// and the pointers held by groups stay valid.
Band& Report::band(BandKind kind, double height, const QString& name)
{
    bands_.push_back(Band{kind, height, name.isEmpty() ? bandKindName(kind) : name, {}, {}});
    return bands_.back();
}

// The order of calls sets the nesting: the first group added is the outermost.
void Report::addGroup(const QString& column, Band* header, Band* footer)
{
    groups_.push_back(Group{column, header, footer});
}

// The first match wins, so two group headers left with their default name can't be told apart
// here.
Band& Report::bandNamed(const QString& name)
{
    for (Band& b : bands_)
        if (b.name == name)
            return b;
    throw std::out_of_range("no report band " + name.toStdString());
}

namespace {

// One generation: the pages as they fill, the running row number and the sums.
class Layout {
public:
    Layout(Report& report, DataSet* data, Band* pageHeader, Band* title, Band* columnHeader, Band* pageFooter)
        : report_(report), data_(data), pageHeader_(pageHeader), title_(title), columnHeader_(columnHeader),
          pageFooter_(pageFooter)
    {
        doc.pageSize = report.pageSize;
        doc.title = report.title;
    }

    ReportDocument doc;

    void start() { newPage(); }

    void finish()
    {
        if (pageFooter_)
            placeFooter();
    }

    // Prints the band unless its handler leaves it out; false when it was left out.
    bool print(Band& band, int row = 0)
    {
        // The handler runs before the height is read and before any page break, so it can still
        // change the band.
        if (band.beforePrint && !band.beforePrint(band))
            return false;
        // The tolerance absorbs rounding in the added heights. With 10 mm margins and no footer
        // the limit is 287, so a 5 mm row at 282 fits and one at 285 moves on. A band too tall for
        // any page is placed on a fresh one instead of leaving a blank page first.
        if (y_ + band.height > bottom() + 1e-9 && !pageFresh_) {
            newPage();
        }
        place(band, row);
        pageFresh_ = false;
        return true;
    }

    // A Sum without valueOf reads the current row, so it needs a dataset.
    void addToSums(const std::vector<Band*>& bands)
    {
        for (Band* b : bands)
            for (Element& e : b->elements)
                if (e.kind == Element::Kind::Sum)
                    sums_[&e] += e.valueOf ? e.valueOf() : data_->field(e.column).asFloat();
    }

    void resetSums(Band& band)
    {
        for (Element& e : band.elements)
            sums_.erase(&e);
    }

private:
    double bottom() const
    {
        return report_.pageSize.height() - report_.margins.bottom() - (pageFooter_ ? pageFooter_->height : 0);
    }

    void newPage()
    {
        // The old page's footer must be placed before the new page is appended, because place()
        // writes to the last page and page numbers come from the page count.
        if (!doc.pages.isEmpty() && pageFooter_)
            placeFooter();
        ReportPage page;
        page.number = int(doc.pages.size()) + 1;
        doc.pages.append(page);
        y_ = report_.margins.top();
        pageFresh_ = true;
        const bool first = doc.pages.size() == 1;
        for (Band* b : {pageHeader_, first ? title_ : nullptr, columnHeader_})
            if (b && (!b->beforePrint || b->beforePrint(*b)))
                place(*b, 0);
    }

    void placeFooter()
    {
        // A footer left out by its handler still keeps its space, since bottom() subtracts its
        // height regardless.
        if (pageFooter_->beforePrint && !pageFooter_->beforePrint(*pageFooter_))
            return;
        y_ = report_.pageSize.height() - report_.margins.bottom() - pageFooter_->height;
        place(*pageFooter_, 0);
    }

    void place(Band& band, int row)
    {
        PlacedBand placed;
        placed.kind = band.kind;
        placed.name = band.name;
        placed.top = y_;
        placed.height = band.height;
        placed.row = row;
        for (const Element& e : band.elements) {
            Cell c;
            c.name = e.name;
            // Element positions are relative to the band: x 150 with a left margin of 10 lands at
            // 160 on the page.
            c.rect = e.rect.translated(report_.margins.left(), y_);
            c.alignment = e.alignment;
            c.bold = e.isBold;
            c.pointSize = e.pointSize;
            c.text = cellText(e, row);
            if (e.kind == Element::Kind::Image)
                c.image = e.image;
            c.line = e.kind == Element::Kind::Line;
            placed.cells.append(c);
        }
        doc.pages.last().bands.append(placed);
        y_ += band.height;
    }

    QString cellText(const Element& e, int row) const
    {
        switch (e.kind) {
        case Element::Kind::Label:
            return e.text;
        case Element::Kind::Field:
            return fieldText(e);
        case Element::Kind::Expression:
            return e.textOf ? e.textOf() : QString();
        case Element::Kind::Sum:
            return sumText(e);
        case Element::Kind::PageNumber:
            return QString::number(doc.pages.size());
        case Element::Kind::RowNumber:
            // Only detail bands pass a row above 0, so a row number in any other band stays blank.
            return row > 0 ? QString::number(row) : QString();
        case Element::Kind::Image:
        case Element::Kind::Line:
            return {};
        }
        return {};
    }

    QString sumText(const Element& e) const
    {
        const auto it = sums_.find(&e);
        return formatNumber(it == sums_.end() ? 0.0 : it->second, e.format);
    }

    QString fieldText(const Element& e) const
    {
        // Past the last row a field is blank, which is the case for the summary after a full walk.
        if (!data_ || !data_->active() || data_->eof())
            return {};
        const Field& f = data_->field(e.column);
        const QVariant v = f.value();
        // Tested before the format, so a null prints as blank and not as 0.00.
        if (v.isNull())
            return {};
        if (!e.format.isEmpty())
            return formatNumber(f.asFloat(), e.format);
        if (f.type() == FieldType::Date || v.typeId() == QMetaType::QDate)
            return regionalDateText(f.asDate());
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed();
        return displayText(v, f.type());
    }

    Report& report_;
    DataSet* data_;
    Band* pageHeader_;
    Band* title_;
    Band* columnHeader_;
    Band* pageFooter_;
    double y_ = 0;
    bool pageFresh_ = true;
    std::unordered_map<const Element*, double> sums_;
};

} // namespace

ReportDocument Report::generate()
{
    Band* kinds[8] = {};
    // If a kind was added twice, the later band is used. Group bands are reached through groups_
    // instead.
    for (Band& b : bands_)
        if (b.kind != BandKind::GroupHeader && b.kind != BandKind::GroupFooter)
            kinds[int(b.kind)] = &b;
    Band* detail = kinds[int(BandKind::Detail)];
    Band* summary = kinds[int(BandKind::Summary)];

    // Runs before the Layout is built, which copies the title and page size, so the handler may
    // still set both.
    if (onStart)
        onStart();

    Layout layout(*this, data_, kinds[int(BandKind::PageHeader)], kinds[int(BandKind::Title)],
                  kinds[int(BandKind::ColumnHeader)], kinds[int(BandKind::PageFooter)]);
    std::vector<Band*> summed;
    for (const Group& g : groups_)
        if (g.footer)
            summed.push_back(g.footer);
    for (Band* b : {summary, kinds[int(BandKind::PageFooter)]})
        if (b)
            summed.push_back(b);

    layout.start();
    int row = 0;
    const auto printDetail = [&] {
        // The number is tried as row + 1 and kept only if the row prints, so skipped rows leave no
        // gap. Adding follows printing, so a footer placed by this row's page break does not yet
        // include it.
        if (detail && layout.print(*detail, row + 1)) {
            ++row;
            layout.addToSums(summed);
        }
    };
    // Closes from the innermost group out to index from. A footer's sums restart even when its
    // handler leaves it out.
    const auto closeGroups = [&](std::size_t from) {
        for (std::size_t i = groups_.size(); i-- > from;)
            if (groups_[i].footer) {
                layout.print(*groups_[i].footer);
                layout.resetSums(*groups_[i].footer);
            }
    };

    if (!data_) {
        printDetail();
    } else if (data_->active()) {
        std::vector<QVariant> keys(groups_.size());
        bool firstRow = true;
        for (data_->first(); !data_->eof(); data_->next()) {
            // changed becomes the outermost group whose key differs. With two groups, going from
            // (A, 1) to (B, 1) gives 0, so the inner group closes and reopens too although its own
            // key is equal. If nothing differs it stays at groups_.size() and both loops do
            // nothing.
            std::size_t changed = groups_.size();
            for (std::size_t i = 0; i < groups_.size(); ++i) {
                const QVariant key = data_->field(groups_[i].column).value();
                if (changed == groups_.size() && (firstRow || key != keys[i]))
                    changed = i;
                keys[i] = key;
            }
            if (!firstRow)
                closeGroups(changed);
            for (std::size_t i = changed; i < groups_.size(); ++i)
                if (groups_[i].header)
                    layout.print(*groups_[i].header);
            firstRow = false;
            printDetail();
        }
        // The last run has no following row to close it; with an empty dataset no group was
        // opened.
        if (!firstRow)
            closeGroups(0);
    }
    if (summary)
        layout.print(*summary);
    layout.finish();
    // A member is not moved implicitly on return, so without std::move all pages would be copied.
    return std::move(layout.doc);
}

} // namespace kasomir::report
