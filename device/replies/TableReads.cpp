/*
 * Stores operator and tax-rate replies as table rows and drives the read forward: the entry number
 * in each reply decides whether the next entry is requested or the code lists window is told that
 * the read is complete. A refused row does not break this chain, because addRow cleans up and
 * returns normally.
 */
#include "device/replies/TableReads.h"

#include "core/Cp1251.h"
#include "core/SilentAbort.h"
#include "data/TfrmArtMain.h"
#include "device/DeviceCharset.h"
#include "device/link/TForm1.h"

#include <QtEndian>

namespace kasomir {

namespace {

constexpr int LastOperator = 24;
constexpr int LastTaxGroup = 8;
constexpr int OperatorNameBytes = 18;

// Adds one row and posts it. A row the table's rules refuse (they have said why) is dropped,
// so that the read goes on with the next entry and the table is left browsing.
void addRow(Table& table, const std::function<void(Table&)>& fill)
{
    // A false result can leave the new row in editing, so the cancel below must run before the
    // next entry is inserted.
    const bool posted = runEvent([&] {
        table.insert();
        fill(table);
        table.post();
    });
    if (!posted && table.editing())
        table.cancel();
}

} // namespace

void TableReads::operatorRead(const RxFrame& reply)
{
    CodeListsReadButtons* buttons = link_.windows.codeListsRead;
    if (buttons)
        buttons->setOperatorReadEnabled(true);
    const int n = reply[9];
    // An empty entry is skipped without a row, yet the next one is still requested below.
    if (reply[10] != 0xFF) {
        QByteArray name;
        for (int i = 10; i < 10 + OperatorNameBytes; ++i)
            if (reply[size_t(i)] >= 0x20)
                name.append(char(reply[size_t(i)]));
        const quint32 code = qFromLittleEndian<quint32>(reply.data() + 29);
        addRow(dm_.konobari, [&](Table& t) {
            t.field(QStringLiteral("RBR")).setValue(n);
            t.field(QStringLiteral("SIFKONOB")).setValue(QString::number(code));
            // dekodiraj works on the device's raw bytes, so it has to run before fromCp1251 makes
            // text of them.
            t.field(QStringLiteral("NAZIV")).setValue(fromCp1251(dekodiraj(name)));
            t.field(QStringLiteral("ADMIN")).setValue(n == 0);
        });
    }
    if (n < LastOperator) {
        if (buttons)
            buttons->setOperatorReadEnabled(false);
        link_.CitanjeOperatera(n + 1);
    } else if (buttons) {
        buttons->operatorReadComplete();
    }
}

void TableReads::taxRateRead(const RxFrame& reply)
{
    CodeListsReadButtons* buttons = link_.windows.codeListsRead;
    if (buttons)
        buttons->setTaxRateReadEnabled(true);
    const int n = reply[9];
    const bool notSet = reply[12] == 0xFF && reply[13] == 0xFF;
    // The low byte comes first: 0xD0 0x07 is 2000, stored as 20.0. A rate that is not set still
    // gets its row, with 0.
    const double iznos = notSet ? 0.0 : qFromLittleEndian<quint16>(reply.data() + 12) / 100.0;
    addRow(dm_.porstope, [&](Table& t) {
        t.field(QStringLiteral("STOPA")).setValue(n);
        t.field(QStringLiteral("IZNOS")).setValue(iznos);
    });
    if (n < LastTaxGroup) {
        if (buttons)
            buttons->setTaxRateReadEnabled(false);
        link_.CitanjeStopa(n + 1);
    } else if (buttons) {
        buttons->taxRateReadComplete();
    }
}

} // namespace kasomir
