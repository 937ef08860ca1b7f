#include "device/replies/ArticleJobs.h"

#include "core/Cp1251.h"
#include "device/Barcodes.h"
#include "device/DeviceCharset.h"
#include "device/link/TForm1.h"
#include "device/replies/ArticleJobWindow.h"

#include <QtEndian>

namespace kasomir {

namespace {

constexpr int NameFirst = 11;
constexpr int NameBytes = 36;
constexpr int BarcodeFirst = 48;
constexpr int BarcodeBytes = 7;
constexpr int TaxGroupByte = 55;
constexpr int PriceFirst = 57;
// Model 1 keeps article number 704 for itself: no job reads or writes a row there.
constexpr qint32 ReservedNumber = 704;

// The row that stands in the mirror for the emptied device, so that new articles are
// numbered from 1 on.
MirrorRow emptiedDeviceRow()
{
    return {QStringLiteral("0000000000000"), 0, QString(), QStringLiteral("ТЕСТ АРТИКАЛ 1"), 1.0, 0};
}

} // namespace

ArticleJobs::ArticleJobs(TForm1& link, ArticleMirror& mirror, ArticleMirrorFile file)
    : link_(link), mirror_(mirror), file_(std::move(file))
{
}

bool ArticleJobs::running(const LinkState& link) { return link.emptyDeviceJob || link.writeAllJob || link.writeTableJob; }

qint32 ArticleJobs::top() const { return link_.ModelKase == 5 ? 11999 : 3999; }

bool ArticleJobs::skips(qint32 number) const { return link_.ModelKase == 1 && number == ReservedNumber; }

bool ArticleJobs::windowOpen() const { return !link_.articleWindowClosed; }

void ArticleJobs::articleRead(const RxFrame& reply)
{
    QByteArray bytes;
    for (int i = NameFirst; i < NameFirst + NameBytes; ++i) {
        const quint8 b = reply[size_t(i)];
        if (b >= 0x20 && b != 0xFF)
            bytes.append(char(b));
    }
    const QString name = fromCp1251(dekodiraj(bytes));
    if (link_.verifyTestArticle)
        verifyTestArticle(name);
    else
        readAll(reply, name);
}

void ArticleJobs::verifyTestArticle(const QString& name)
{
    link_.verifyTestArticle = 0;
    // An empty test name proves nothing: an empty article reads back the same.
    if (windowOpen() && !link_.testArticleName.isEmpty() && name.trimmed() == link_.testArticleName) {
        writeEmpty(link_.stepIndex);
        return;
    }
    // The device keeps its article table until the daily report (or the window was closed
    // before the test article was read back): nothing has been emptied.
    link_.emptyDeviceJob = 0;
    enableJobButtons();
    link_.showDialog(QStringLiteral("Upozorenje!"), QStringLiteral("Morate prvo uraditi dnevni izvestaj da bi ispraznili kasu!"), 0);
}

void ArticleJobs::readAll(const RxFrame& reply, const QString& name)
{
    const qint32 number = qFromLittleEndian<quint16>(reply.data() + 9);
    articlejob::showCount(link_, QString::number(number + 1));
    if (!name.isEmpty()) {
        const QString barkod = BCDToBarkod(QByteArrayView(reply.data() + BarcodeFirst, BarcodeBytes));
        const double cena = qFromLittleEndian<quint32>(reply.data() + PriceFirst) / 100.0;
        const QString refused =
            mirror_.append({barkod, number, barkod, name, cena, qint16(reply[TaxGroupByte] & 0x0F)});
        if (!refused.isEmpty())
            link_.dialogs.service.error(refused);
    }
    ++link_.stepIndex;
    articlejob::refreshGrid(link_);
    if (link_.stepIndex > top() || !windowOpen()) {
        enableJobButtons();
        articlejob::showCount(link_, {});
        return;
    }
    if (skips(link_.stepIndex))
        ++link_.stepIndex;
    link_.CitanjeArtikla(link_.stepIndex);
}

void ArticleJobs::articleWritten()
{
    if (link_.emptyDeviceJob)
        emptyDevice();
    else if (link_.writeAllJob)
        writeAll();
    else
        writeTable();
    // The device has taken the write: the file holds what the mirror holds.
    articlejob::saveMirror(link_, file_, mirror_);
}

void ArticleJobs::emptyDevice()
{
    if (link_.verifyTestArticle) {
        if (windowOpen())
            link_.CitanjeArtikla(0);
        else
            endEmptying();
        return;
    }
    followEmptied(link_.stepIndex);
    if (link_.stepIndex >= top() || !windowOpen()) {
        endEmptying();
        return;
    }
    ++link_.stepIndex;
    const QString shown = QString::number(link_.stepIndex + 1);
    articlejob::showCount(link_, shown);
    if (link_.windows.linkLabel)
        link_.windows.linkLabel->setLabela(shown);
    writeEmpty(link_.stepIndex);
}

void ArticleJobs::followEmptied(qint32 number)
{
    // The mirror is walked in SIFRA order together with the device numbers: the rows of the
    // number the device has just emptied go, and number 0 leaves the test row in their place.
    // An empty mirror gets the test row too, so that new articles are numbered from 1 on.
    if (mirror_.isEmpty() && number == 0) {
        putTestRow();
    } else {
        // Rows numbered below the walk stand for no device article; they are passed over.
        while (!mirror_.eof() && mirror_.current().SIFRA < number)
            mirror_.next();
        bool deleted = false;
        while (!mirror_.eof() && mirror_.current().SIFRA == number) {
            mirror_.deleteCurrent();
            deleted = true;
        }
        if (deleted && number == 0)
            putTestRow();
    }
}

void ArticleJobs::putTestRow()
{
    const int after = mirror_.position();
    // The test row is always accepted: its number and tax group are in range.
    (void)mirror_.append(emptiedDeviceRow());
    // The walk goes on at the row it was at, which now follows the test row.
    mirror_.setPosition(after + 1);
}

void ArticleJobs::endEmptying()
{
    link_.emptyDeviceJob = 0;
    link_.verifyTestArticle = 0;
    enableJobButtons();
    if (link_.windows.cursor)
        link_.windows.cursor->setDefault();
    articlejob::showCount(link_, {});
    if (link_.windows.linkLabel)
        link_.windows.linkLabel->setLabela({});
}

void ArticleJobs::writeAll()
{
    if (link_.stepIndex > top() || !windowOpen()) {
        endWriteAll();
        return;
    }
    if (mirror_.eof() || link_.fillEmptySlots) {
        fillEmptySlots();
        return;
    }
    mirror_.next();
    if (!mirror_.eof() && skips(mirror_.current().SIFRA))
        mirror_.next();
    if (mirror_.eof()) {
        link_.stepIndex = mirror_.at(mirror_.count() - 1).SIFRA;
        fillEmptySlots();
        return;
    }
    link_.stepIndex = mirror_.current().SIFRA;
    // A row numbered beyond the device's table cannot be written; the rows after it neither.
    if (link_.stepIndex > top()) {
        endWriteAll();
        return;
    }
    articlejob::showCount(link_, QString::number(link_.stepIndex));
    articlejob::writeRow(link_, mirror_.current());
}

void ArticleJobs::fillEmptySlots()
{
    link_.fillEmptySlots = 1;
    ++link_.stepIndex;
    articlejob::showCount(link_, QString::number(link_.stepIndex));
    if (link_.stepIndex > top())
        endWriteAll();
    else
        writeEmpty(link_.stepIndex);
}

void ArticleJobs::endWriteAll()
{
    link_.writeAllJob = 0;
    link_.fillEmptySlots = 0;
    enableJobButtons();
    if (link_.windows.cursor)
        link_.windows.cursor->setDefault();
    articlejob::showCount(link_, {});
}

void ArticleJobs::writeTable()
{
    mirror_.next();
    if (!mirror_.eof() && skips(mirror_.current().SIFRA))
        mirror_.next();
    if (!mirror_.eof() && mirror_.current().SIFRA <= top()) {
        articlejob::writeRow(link_, mirror_.current());
        return;
    }
    link_.writeTableJob = 0;
    enableJobButtons();
    if (link_.windows.cursor)
        link_.windows.cursor->setDefault();
}

void ArticleJobs::writeEmpty(qint32 number) { link_.UpisArtikla(number, {}, 0.0, 0, {}); }

void ArticleJobs::enableJobButtons()
{
    if (link_.windows.articles)
        link_.windows.articles->enableJobButtons(false);
}

} // namespace kasomir
