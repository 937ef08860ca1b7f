/*
 * Describes the store's tables as data and translates column types to SQLite declarations and
 * back. Small helpers build the column definitions that buildSchema() puts together; storeSchema()
 * keeps the one finished list, and findTable() and TableDef::column() search it by name, ignoring
 * letter case. A query goes the other way: columnFromDeclaredType() turns a result column's
 * declaration into a definition with the type and sizes that can be read from it.
 */
#include "data/Schema.h"

#include "core/Numbers.h"

#include <QRegularExpression>

namespace kasomir {

namespace {

using T = FieldType;

// The values in braces follow the member order of ColumnDef: name, type, width, scale, required,
// label. shownDecimals is left out and keeps its default of -1, so a new member placed before the
// label would shift the values in these helpers.
ColumnDef text(const char* n, int w, bool req = false) { return {n, T::Text, w, 0, req, {}}; }
ColumnDef fixed(const char* n, int w, bool req = false) { return {n, T::FixedText, w, 0, req, {}}; }
ColumnDef int16(const char* n, bool req = false) { return {n, T::Int16, 0, 0, req, {}}; }
ColumnDef int32(const char* n, bool req = false) { return {n, T::Int32, 0, 0, req, {}}; }
// The width of a decimal counts all its digits, not those before the point: width 10 with scale 2
// leaves eight whole digits.
ColumnDef decimal(const char* n, int p, int s, bool req = false) { return {n, T::Decimal, p, s, req, {}}; }
ColumnDef dbl(const char* n, bool req = false) { return {n, T::Double, 0, 0, req, {}}; }
// Changes and returns its own copy. The decimals set here affect display alone: sqlDeclaredType()
// ignores them, so a money or quantity column is still declared DOUBLE.
ColumnDef shownWith(ColumnDef c, int decimals)
{
    c.shownDecimals = decimals;
    return c;
}
ColumnDef money(const char* n, bool req = false) { return shownWith(dbl(n, req), MoneyDecimals); }
ColumnDef quantity(const char* n, bool req = false) { return shownWith(dbl(n, req), QuantityDecimals); }
ColumnDef date(const char* n) { return {n, T::Date, 0, 0, false, {}}; }
// The label changes what Field::displayLabel() returns; lookups and statements go on using the
// column's name.
ColumnDef labelled(ColumnDef c, const char* label)
{
    c.displayLabel = label;
    return c;
}

// An entry reads: table name, columns, unique keys, plain indexes. Each inner list of names is one
// key, its columns in order: {{"GODINA", "BROJ"}} is a single index over two columns, while
// {{"SIFRA"}, {"SIFSAS"}} is two indexes of one column each. Column order matters, as SQLite
// searches an index from its leftmost column.
QVector<TableDef> buildSchema()
{
    return {
        {"artikli",
         {fixed("sifra", 7, true), fixed("barkod", 13), fixed("naziv", 36, true), decimal("cena", 10, 2, true),
          int16("stopa", true), text("JM", 3), decimal("lager", 12, 3, true), text("VRSTA", 1), text("SIFGRUPA", 7),
          decimal("MINLAG", 12, 3)},
         {{"sifra"}},
         {{"barkod"}}},
        {"PARTNER",
         {text("SIFPARTNER", 9, true), text("NAZIV", 60, true), text("PIB", 20), text("ADRESA", 50), text("SIFMESTO", 7),
          text("ZIRO", 35)},
         {{"SIFPARTNER"}},
         {}},
        {"MESTO", {text("SIFMESTO", 7, true), text("NAZIV", 30, true), text("PTT", 5, true)}, {{"SIFMESTO"}}, {}},
        {"RACUNI",
         {int32("BROJ"), date("DATUM"), text("NAZIVKUPCA", 60), text("SIFPARTNER", 9), int16("REZIM"), int16("STATUS"),
          int32("BRSTOLA"), int32("SIFOPER"), text("VREME", 8), money("CEK"), money("KARTICA"), money("GOTOVINA"),
          int32("BRFISIS"), int32("GODINA"), text("BROJ_DOK", 20), int32("ROK"), text("CLAN", 5), text("OSLPROM", 2)},
         {},
         {{"GODINA", "BROJ"}}},
        // (datum, iznos) answers the sum of a day's sales from the index alone.
        {"prodato",
         {int32("rbr"), int32("brrac"), date("datum"), fixed("sifra", 7), fixed("barkod", 13), fixed("naziv", 36),
          decimal("cena", 10, 2), int32("storno"), int16("stopa"), decimal("prodato", 8, 3), decimal("iznos", 13, 2),
          int32("godina")},
         {},
         {{"godina", "brrac"}, {"rbr"}, {"datum", "iznos"}}},
        {"STOLOVI",
         {labelled(int32("BRSTOLA", true), "BR.STOLA"), text("NAZIV", 20, true), int32("SIFKONOB")},
         {{"BRSTOLA"}},
         {}},
        {"KONOBARI",
         {int16("RBR", true), labelled(text("SIFKONOB", 7, true), "SIFRA"), text("NAZIV", 30),
          {"ADMIN", T::Boolean, 0, 0, false, {}}},
         {{"SIFKONOB"}},
         {}},
        {"STOST",
         {int32("RBR"), int32("BRSTOLA"), text("SIFRA", 7), text("BARKOD", 13), text("NAZIV", 36), int16("STOPA"),
          money("CENA"), quantity("KOLICINA"), money("IZNOS"), int32("STORNO"), int32("TURA")},
         {},
         {{"BRSTOLA", "RBR"}, {"SIFRA"}}},
        {"PORSTOPE", {int16("STOPA"), shownWith(dbl("IZNOS"), 2)}, {}, {}},
        {"SASTAV", {quantity("KOLICINA", true), text("NAZIV", 36), text("SIFRA", 7, true), text("SIFSAS", 7, true)}, {},
         {{"SIFRA"}, {"SIFSAS"}}},
        {"KNJIGA", {decimal("SUMA", 18, 3), text("SIFRA", 7)}, {}, {}},
        {"RATE",
         {int32("BROJ", true), int32("GODINA", true), int32("RBR", true), money("IZNOS", true),
          {"DATUM", T::DateTime, 0, 0, true, {}}, int16("NACIN", true), text("BROJKART", 30), text("TIPKART", 30),
          text("BRTRANS", 30)},
         {{"BROJ", "GODINA", "RBR"}},
         {}},
        {"GRUPA", {text("SIFGRUPA", 7, true), text("NAZIV", 50)}, {{"SIFGRUPA"}}, {}},
    };
}

} // namespace

// The result points into this table's own list, so it lasts no longer than the table and is lost
// when the columns change.
const ColumnDef* TableDef::column(const QString& n) const
{
    for (const ColumnDef& c : columns)
        if (sameName(c.name, n))
            return &c;
    return nullptr;
}

const QVector<TableDef>& storeSchema()
{
    // Built at the first call and never changed afterwards, so pointers that findTable() and
    // column() give into it can be kept while the program runs.
    static const QVector<TableDef> schema = buildSchema();
    return schema;
}

// A computed result column has an empty origin table, which matches no entry here; the nullptr
// then tells Query::fetch() to leave the shown decimals alone.
const TableDef* findTable(const QString& name)
{
    for (const TableDef& t : storeSchema())
        if (sameName(t.name, name))
            return &t;
    return nullptr;
}

QString sqlDeclaredType(const ColumnDef& c)
{
    switch (c.type) {
    case T::Text: return QStringLiteral("VARCHAR(%1)").arg(c.width);
    case T::FixedText: return QStringLiteral("CHAR(%1)").arg(c.width);
    case T::Int16: return QStringLiteral("SMALLINT");
    case T::Int32: return QStringLiteral("INTEGER");
    case T::Decimal: return QStringLiteral("DECIMAL(%1,%2)").arg(c.width).arg(c.scale);
    case T::Double: return QStringLiteral("DOUBLE");
    case T::Date: return QStringLiteral("DATE");
    case T::DateTime: return QStringLiteral("DATETIME");
    case T::Boolean: return QStringLiteral("BOOLEAN");
    // A computed column has no declaration; the empty text returned for it is read back as Variant
    // by columnFromDeclaredType().
    case T::Variant: break;
    }
    return {};
}

ColumnDef columnFromDeclaredType(const QString& name, const QString& declType)
{
    // Splits a sized type into name, width and optional scale: "DECIMAL(10,2)" gives DECIMAL, 10
    // and 2. Blanks inside the brackets do not match, so "DECIMAL(10, 2)" ends up as Variant.
    static const QRegularExpression sized(QStringLiteral("^(\\w+)\\((\\d+)(?:,(\\d+))?\\)$"));
    const QString d = declType.trimmed().toUpper();
    // Variant is the starting point and stays for any declaration not recognised below, an empty
    // one included.
    ColumnDef c{name, T::Variant, 0, 0, false, {}};
    const auto m = sized.match(d);
    const QString base = m.hasMatch() ? m.captured(1) : d;
    // The text and decimal types need their size, so a bare "VARCHAR" stays Variant. "DECIMAL(8)"
    // has no third capture, which toInt() reads as scale 0. The unsized types are compared with
    // the whole text instead, so "INTEGER(5)" is not taken for INTEGER.
    if (base == u"VARCHAR" && m.hasMatch())
        c = {name, T::Text, m.captured(2).toInt(), 0, false, {}};
    else if (base == u"CHAR" && m.hasMatch())
        c = {name, T::FixedText, m.captured(2).toInt(), 0, false, {}};
    else if (base == u"DECIMAL" && m.hasMatch())
        c = {name, T::Decimal, m.captured(2).toInt(), m.captured(3).toInt(), false, {}};
    else if (d == u"SMALLINT")
        c.type = T::Int16;
    else if (d == u"INTEGER")
        c.type = T::Int32;
    else if (d == u"DOUBLE")
        c.type = T::Double;
    else if (d == u"DATE")
        c.type = T::Date;
    else if (d == u"DATETIME")
        c.type = T::DateTime;
    else if (d == u"BOOLEAN")
        c.type = T::Boolean;
    return c;
}

} // namespace kasomir
