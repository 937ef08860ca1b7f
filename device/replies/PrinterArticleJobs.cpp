/*
 * Runs the printer's article jobs as chains of single commands: each answer is applied to the
 * article mirror and then triggers the next command. Article answers drive the read job, while
 * executed command answers go to the step chosen by the job flags in the link. Those flags,
 * stepIndex and the mirror's current row carry a job from one answer to the next, so moving the
 * current row during a write job would store the printer's number in the wrong row. Values needed
 * from a reply are taken before emptyRx.
 */
#include "device/replies/PrinterArticleJobs.h"

#include "core/Cp1251.h"
#include "core/Numbers.h"
#include "device/Barcodes.h"
#include "device/link/TForm1.h"
#include "device/replies/ArticleJobWindow.h"
#include "device/replies/ReplyFrames.h"

#include <QtEndian>

namespace kasomir {

namespace {

constexpr int NumberFirst = 3;
constexpr int NameFirst = 5;
constexpr int NameLast = 37;
constexpr int PriceFirst = 39;
constexpr int TaxGroupByte = 44;
constexpr int BarcodeFirst = 45;
constexpr int BarcodeBytes = 7;
// Read from the answer to a write command; the positions above belong to an article answer.
constexpr int StoredNumber = 16;
constexpr qint32 LastNumber = 60000;
constexpr int BarcodeWidth = 13;

// A zero byte ends the name early; other bytes below 0x20 are skipped.
QString articleName(const LinkState& link)
{
    QByteArray bytes;
    for (int i = NameFirst; i <= NameLast && link.rxFrame[size_t(i)] != 0; ++i)
        if (link.rxFrame[size_t(i)] >= 0x20)
            bytes.append(char(link.rxFrame[size_t(i)]));
    return fromCp1251(bytes);
}

} // namespace

PrinterArticleJobs::PrinterArticleJobs(TForm1& link, ArticleMirror& mirror, ArticleMirrorFile file)
    : link_(link), mirror_(mirror), file_(std::move(file))
{
}

bool PrinterArticleJobs::running(const LinkState& link)
{
    return link.emptyDeviceJob || link.saleBarcodeRelease || link.writeTableJob || link.writeAllJob;
}

void PrinterArticleJobs::release()
{
    articlejob::releaseWindow(link_, true);
    articlejob::showCount(link_, {});
}

void PrinterArticleJobs::articleRead()
{
    // Only the count is reset here: the fields below are still read from rxFrame, and emptyRx
    // follows them.
    link_.rxCount = 0;
    link_.replyTaken();
    link_.awaitingReply = 0;
    const qint32 number = qFromLittleEndian<quint16>(link_.rxFrame.data() + NumberFirst);
    if (number != 0) {
        articlejob::showCount(link_, QString::number(number));
        const QString barkod = BCDToBarkod(QByteArrayView(link_.rxFrame.data() + BarcodeFirst, BarcodeBytes));
        // The price comes in hundredths: 12345 gives 123.45.
        const double cena = qFromLittleEndian<quint32>(link_.rxFrame.data() + PriceFirst) / 100.0;
        const QString refused =
            mirror_.append({barkod, number, barkod, articleName(link_), cena, qint16(link_.rxFrame[TaxGroupByte])});
        if (!refused.isEmpty())
            link_.dialogs.service.error(refused);
    }
    link_.emptyRx();
    link_.frameSequence += 2;
    ++link_.stepIndex;
    articlejob::refreshGrid(link_);
    if (number == 0 || link_.articleWindowClosed)
        release();
    else
        link_.CitajSledeci();
}

void PrinterArticleJobs::commandAnswered()
{
    if (link_.emptyDeviceJob)
        emptied();
    else if (link_.saleBarcodeRelease)
        barcodeReleased();
    else
        written();
}

void PrinterArticleJobs::emptied()
{
    link_.emptyRx();
    mirror_.first();
    // Copied before clear removes the row it comes from.
    const QString naziv = mirror_.eof() ? QString() : mirror_.current().NAZIV;
    mirror_.clear();
    // Number 1 and tax group 0 are always in range.
    (void)mirror_.append({QString(), 1, QString(), naziv, 0.0, 0});
    articlejob::saveMirror(link_, file_, mirror_);
    link_.emptyDeviceJob = 0;
    articlejob::releaseWindow(link_, true);
}

void PrinterArticleJobs::barcodeReleased()
{
    link_.emptyRx();
    link_.saleBarcodeRelease = 0;
    if (!mirror_.eof()) {
        MirrorRow row = mirror_.current();
        row.KSIFRA.clear();
        row.BARKOD.clear();
        (void)mirror_.setCurrent(row);
    }
    articlejob::saveMirror(link_, file_, mirror_);
    const bool restaurant = link_.windows.start && link_.windows.start->RezimRestoran;
    // A table bill whose stepIndex points at no record has no line waiting to be sent.
    const bool inTable = link_.stepIndex >= 0 && link_.stepIndex < qint32(link_.StavkeRacuna.size());
    if (restaurant && !inTable)
        return;
    racun& line = restaurant ? link_.StavkeRacuna[size_t(link_.stepIndex)] : link_.TekucaStavka;
    // The device number stands in for a barcode that is not numeric, padded to 13 characters: 57
    // becomes eleven spaces and 57.
    if (!Is_Number(line.barkod))
        line.barkod = QString::number(line.sifraKasa).rightJustified(BarcodeWidth, QLatin1Char(' '));
    link_.ProdajaArt(line);
}

void PrinterArticleJobs::written()
{
    articlejob::showCount(link_, QString::number(link_.stepIndex));
    ++link_.stepIndex;
    // While empty slots are being filled the answer is to a deletion, so no mirror row takes its
    // number.
    if (!link_.fillEmptySlots && !mirror_.eof()) {
        MirrorRow row = mirror_.current();
        row.SIFRA = qFromLittleEndian<quint16>(link_.rxFrame.data() + StoredNumber);
        (void)mirror_.setCurrent(row);
        articlejob::saveMirror(link_, file_, mirror_);
    }
    link_.emptyRx();
    if (link_.writeTableJob)
        writeTable();
    else
        writeAll();
}

void PrinterArticleJobs::writeTable()
{
    const bool more = !mirror_.eof() && mirror_.current().SIFRA <= LastNumber && mirror_.position() + 1 < mirror_.count();
    if (more) {
        mirror_.next();
        articlejob::writeRow(link_, mirror_.current());
        return;
    }
    link_.writeTableJob = 0;
    articlejob::releaseWindow(link_, true);
}

void PrinterArticleJobs::writeAll()
{
    if (link_.articleWindowClosed) {
        link_.writeAllJob = 0;
        link_.fillEmptySlots = 0;
        return;
    }
    if (link_.stepIndex > LastNumber) {
        endWriteAll();
        return;
    }
    // After the last row, stepIndex is one past its number: with 120 written last, 121 is deleted
    // first, then one number per answer up to 60000; the answer to that makes it 60001 and the job
    // ends.
    if (link_.fillEmptySlots || mirror_.eof() || mirror_.position() + 1 >= mirror_.count()) {
        link_.fillEmptySlots = 1;
        link_.IsprazniStampac(link_.stepIndex, link_.stepIndex);
        return;
    }
    mirror_.next();
    link_.stepIndex = mirror_.current().SIFRA;
    articlejob::writeRow(link_, mirror_.current());
}

void PrinterArticleJobs::endWriteAll()
{
    link_.writeAllJob = 0;
    link_.fillEmptySlots = 0;
    release();
}

} // namespace kasomir
