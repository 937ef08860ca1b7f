/*
 * Handles fiscal printer answers that carry a clock, tax rates, an operator, a refusal code or the
 * fiscal memory's use, and turns them into table rows, a further command or a message. Each
 * handler calls take() before it reads the reply. All tax rates come in one reply, whereas
 * operators form a chain: one is stored and the next asked for, up to the last number. Both reads
 * stop at the first row that is refused.
 */
#include "device/replies/PrinterReplies.h"

#include "core/Cp1251.h"
#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"
#include "device/replies/PrinterAnswers.h"

#include <QtEndian>

#include <array>

namespace kasomir {

namespace {

constexpr int TaxGroups = 9;
constexpr int LastOperator = 64;
constexpr int OperatorNameBytes = 32;
// A tax rate of 100 % or more marks a group without a rate.
constexpr quint16 NoRate = 10000;
constexpr int FiscalMemoryReports = 3000;
constexpr int FewReportsLeft = 51;

QString refusalText(quint8 code)
{
    switch (code) {
    case 10: return QStringLiteral("Greska sata");
    case 11: return QStringLiteral("Fiskalni sat - datum je manji od poslednjeg fiskalnog datuma.");
    case 12: return QStringLiteral("Mora da bude uradjen dnevni izvestaj.");
    case 13: return QStringLiteral("Greska fiskalne memorije.");
    case 14: return QStringLiteral("Fiskalizacija je vec uradjena.");
    case 15: return QStringLiteral("Nema poreskog broja, prvi bajt je 0.");
    case 16: return QStringLiteral("Pogresan parametar");
    case 17: return QStringLiteral("Servisni dzamper nije stavljen.");
    case 18: return QStringLiteral("Pogresno vreme.");
    case 30: return QStringLiteral("Novi datum je manji od poslednjeg fisklanog datuma.");
    case 31: return QStringLiteral("Promena je vec jednom izvrsena.");
    case 40: return QStringLiteral("Fiskalna memorija je puna - poreske stope.");
    case 41: return QStringLiteral("Fiskalna memorija je puna - blokovi");
    case 42: return QStringLiteral("Fiskalna memorija je puna - reseti");
    case 50: return QStringLiteral("Brisanje baze artikala u toku - nije dozvoljeno");
    case 60: return QStringLiteral("Vec je upisan");
    case 70: return QStringLiteral("Nove poreske stope imaju istu vrednost kao stare.");
    default: return QStringLiteral("Stampac trenutno nije u mogucnosti da izvrsi zadatu operaciju.");
    }
}

// Posts one new row; a row the rules or the database refuse is dropped, so that the table is
// not left in editing. False when it was refused.
template <class Fill>
bool insertRow(Table& table, Fill fill)
{
    // A DataError or SilentAbort from insert, fill or post lands in an empty handler and falls
    // through to the cancel; other exceptions go on to the caller.
    try {
        table.insert();
        fill(table);
        table.post();
        return true;
    } catch (const DataError&) {
    } catch (const SilentAbort&) {
    }
    if (table.editing())
        table.cancel();
    return false;
}

} // namespace

void PrinterReplies::dateTime()
{
    take();
    const auto b = [this](int i) { return quint16(replyByte(link_, i)); };
    // The year byte counts from 1900, so 124 gives 2024. The values are copied before emptyRx
    // because replyByte depends on rxCount.
    const quint16 year = b(9) + 1900, month = b(8), day = b(7), hour = b(5), minute = b(4), second = b(3);
    link_.emptyRx();
    OslobodiArtikle();
    link_.PodesiVreme(year, month, day, hour, minute, second);
}

void PrinterReplies::taxRates()
{
    take();
    if (link_.windows.codeListsRead)
        link_.windows.codeListsRead->setTaxRateReadEnabled(true);
    std::array<quint16, TaxGroups> rates{};
    // Group i sits at bytes 3 + 2i, low byte first, so group 8 is read from bytes 19 and 20. The
    // rates are copied out because the buffer is emptied before the rows are written.
    for (int i = 0; i < TaxGroups; ++i)
        rates[size_t(i)] = qFromLittleEndian<quint16>(link_.rxFrame.data() + 3 + 2 * i);
    link_.emptyRx();
    for (int i = 0; i < TaxGroups; ++i) {
        const quint16 v = rates[size_t(i)];
        const bool inserted = insertRow(dm_->porstope, [&](Table& t) {
            t.field("STOPA").setValue(i);
            // Rates come in hundredths of a percent: 2000 is stored as 20.0, while 10000 and above
            // is stored as 0.
            t.field("IZNOS").setValue(v < NoRate ? v / 100.0 : 0.0);
        });
        if (!inserted)
            return;
    }
    if (link_.windows.codeListsRead)
        link_.windows.codeListsRead->taxRateReadComplete();
}

void PrinterReplies::operatorRead()
{
    take();
    CodeListsReadButtons* buttons = link_.windows.codeListsRead;
    // Enabled first, so that the button stays usable if the row below is refused; it is disabled
    // again only when another operator is requested.
    if (buttons)
        buttons->setOperatorReadEnabled(true);
    const quint8 number = replyByte(link_, 3);
    const bool empty = replyByte(link_, 4) == 0xFF && replyByte(link_, 5) == 0xFF;
    // An empty slot adds no row but does not end the chain.
    if (!empty) {
        QByteArray name;
        // The name takes at most bytes 4 to 35 and ends at a zero byte; replyByte gives 0 past the
        // end of a short reply, which ends it too.
        for (int i = 4; i < 4 + OperatorNameBytes && replyByte(link_, i) != 0; ++i)
            name += char(replyByte(link_, i));
        const bool inserted = insertRow(dm_->konobari, [&](Table& t) {
            t.field("RBR").setValue(number);
            t.field("SIFKONOB").setValue(QString::number(number));
            t.field("NAZIV").setValue(fromCp1251(name));
            t.field("ADMIN").setValue(number == 1);
        });
        if (!inserted) {
            link_.emptyRx();
            return;
        }
    }
    if (number < LastOperator) {
        if (buttons)
            buttons->setOperatorReadEnabled(false);
        link_.emptyRx();
        link_.CitanjeOperatera(number + 1);
    } else if (buttons) {
        buttons->operatorReadComplete();
    }
}

void PrinterReplies::textRefused()
{
    // replyByte gives 0 for an index not below rxCount, so with the count zeroed here the refusal
    // code is read straight from rxFrame.
    link_.rxCount = 0;
    take();
    TDialog& dialog = link_.dialogs.Dialog;
    dialog.tekst.setText(refusalText(link_.rxFrame[5]));
    link_.emptyRx();
    inform(QStringLiteral("Obavestenje!"), dialog.tekst.text());
    OslobodiArtikle();
    if (link_.windows.articleJobs)
        link_.windows.articleJobs->setLblCount(QString());
}

void PrinterReplies::fiscalMemoryInfo()
{
    take();
    if (link_.windows.cursor)
        link_.windows.cursor->setDefault();
    if (replyByte(link_, printer::Result) != 7)
        return;
    // Low byte first: 0x86 and 0x0B make 2950 used, which leaves 50 and brings the warning; with
    // 2949 used, 51 are left and nothing is shown.
    const int used = replyByte(link_, 15) | replyByte(link_, 16) << 8;
    const int remaining = FiscalMemoryReports - used;
    if (remaining >= FewReportsLeft)
        return;
    link_.dialogs.service.beep();
    link_.dialogs.DialogMain.Naslov.setCaption(QStringLiteral("INFORMACIJA"));
    link_.dialogs.DialogMain.tekst.setText(QStringLiteral("Broj preostalih dnevnih izvestaja je ") + QString::number(remaining)
                                           + QLatin1Char('!'));
    link_.PrikaziDialogMain();
}

} // namespace kasomir
