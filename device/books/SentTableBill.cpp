/*
 * Keeps one table bill as a single checked line of tab-separated fields and reads it back. Reading
 * goes from the cheapest test to the finest: size, final newline, check, format mark, field count,
 * then each field. The first test that fails gives no bill, so a caller never gets a partly filled
 * one.
 */
#include "device/books/SentTableBill.h"

#include "core/CheckedLine.h"
#include "core/DatabaseFolder.h"
#include "core/FileLimits.h"

#include <QDir>
#include <QFile>


namespace kasomir {

namespace {

constexpr auto kLineFormat = "1";
constexpr int kBillFields = 5;
constexpr int kLineFields = 4;

} // namespace

SentTableBillFile::SentTableBillFile(QString folder) : folder_(std::move(folder)) {}

QString SentTableBillFile::path() const { return QDir(folder_).filePath(QString::fromLatin1(kFileName)); }

QString SentTableBillFile::write(const SentTableBill& bill) const
{
    QString out = QString::fromLatin1(kLineFormat);
    const auto add = [&out](const QString& field) {
        out += QLatin1Char('\t');
        out += field;
    };
    add(QString::number(bill.godina));
    add(QString::number(bill.broj));
    add(QString::number(bill.brstola));
    add(QString::number(bill.lines.size()));
    for (const SentTableBill::Line& line : bill.lines) {
        add(QString::number(line.rbr));
        out += QLatin1Char('\t');
        // The article code is the one free text in the line; escaping keeps a tab in it from
        // shifting the fields after it.
        appendEscaped(out, line.sifra);
        add(QString::number(line.kolicina));
        add(QString::number(line.storno ? 1 : 0));
    }
    return writeSynced(folder_, path(), checkedLine(out), false);
}

std::optional<SentTableBill> SentTableBillFile::read() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly) || !fileSizeRefusal(file.size()).isEmpty())
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The newline ends the line, so a file without it was cut short. It is taken off before the
    // check is tested.
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    const std::optional<QString> text = checked(bytes.chopped(1));
    if (!text)
        return std::nullopt;
    const QList<QStringView> f = QStringView(*text).split(QLatin1Char('\t'));
    if (f.size() < kBillFields || f[0] != QLatin1String(kLineFormat))
        return std::nullopt;
    // Once false, this stays false, so one test after several fields covers them all.
    bool ok = true;
    const auto integer = [&ok](QStringView field) {
        bool read = false;
        const qint64 v = field.toLongLong(&read);
        ok = ok && read;
        return v;
    };
    SentTableBill bill;
    bill.godina = qint32(integer(f[1]));
    bill.broj = qint32(integer(f[2]));
    bill.brstola = qint32(integer(f[3]));
    const qint64 count = integer(f[4]);
    // The count must match the fields exactly: two lines need 5 + 2 * 4 = 13. This also keeps the
    // indexes in the loop below within the list.
    if (!ok || count < 0 || f.size() != kBillFields + count * kLineFields)
        return std::nullopt;
    for (qsizetype at = kBillFields; at < f.size(); at += kLineFields) {
        SentTableBill::Line line;
        line.rbr = qint32(integer(f[at]));
        const std::optional<QString> sifra = unescaped(f[at + 1]);
        line.kolicina = integer(f[at + 2]);
        line.storno = integer(f[at + 3]) == 1;
        if (!ok || !sifra)
            return std::nullopt;
        line.sifra = *sifra;
        bill.lines.append(line);
    }
    return bill;
}

} // namespace kasomir
