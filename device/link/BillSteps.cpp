#include "device/link/TForm1.h"

#include "device/ArticleNames.h"
#include "device/Barcodes.h"
#include "device/Encodings.h"
#include "device/Frames.h"
#include "device/link/FrameData.h"

namespace kasomir {

namespace {

// The pauses the devices need before a line or a payment.
constexpr int printerSalePauseMs = 300;
constexpr int printerVoidPauseMs = 100;
constexpr int serialLinePauseMs = 50;

bool mirast(int model) { return model == 2 || model == 3; }

// Whole units and hundredths of the payment amount at data index i + 1; an amount beyond
// 32 bits of units cannot be written and its bytes stay 0.
void writeAmount(QByteArray& data, qsizetype i, double amount)
{
    (void)Suma(amountText(amount), i, data);
}

} // namespace

void TForm1::Prijava(racun& line)
{
    const QDate date = line.datum.date();
    const QTime time = line.vreme.time();
    if (ModelKase == 4) {
        sendBillStep(printerFrame(0x01, QByteArray(1, char(line.operater))), Route::Printer, true, 0);
    } else if (mirast(ModelKase)) {
        awaitingReply = 1;
        sendBillStep(mirastSignOn(line.operater, date, time, frameSequence), Route::ComPort, false, 0);
    } else {
        QByteArray data(1, char(line.operater));
        writeLE16(data, 1, quint16((date.year() % 128) << 9 | date.month() << 5 | date.day()));
        data += char(time.hour());
        data += char(time.minute());
        sendBillStep(modelFrame(0x01, data), Route::ComPort, false, 0);
    }
}

void TForm1::ProdajaArt(racun& line)
{
    const bool voidLine = line.storno != 0;
    QByteArray data;
    switch (ModelKase) {
    case 4:
        if (voidLine) {
            PonistiArt(line);
            return;
        }
        writeLE16(data, 0, quint16(line.sifraKasa));
        data += BarkodToBCD(line.barkod);
        writeLE32(data, 9, encodeQuantity(line.kolicina));
        data += articleNameField(4, line.naziv);
        writeLE32(data, 46, encodePrice(line.cena));
        data += char(line.poreskaGrupa);
        data += char(1);
        sendBillStep(printerFrame(0x03, data), Route::Printer, true, printerSalePauseMs);
        break;
    case 1:
    case 5:
        data = QByteArray(7, '\0');
        writeLE16(data, 7, quint16(line.sifraKasa));
        writeLE32(data, 9, encodeQuantity(line.kolicina));
        sendBillStep(modelFrame(ModelKase == 1 ? (voidLine ? 0x0C : 0x0B) : (voidLine ? 0x06 : 0x05), data),
                     Route::ComPort, false, serialLinePauseMs);
        break;
    case 2:
    case 3:
        writeLE16(data, 0, quint16(line.sifraKasa));
        writeLE32(data, 9, encodeQuantity(line.kolicina));
        data.append(5, '\0');
        sendBillStep(modelFrame(voidLine ? 0x04 : 0x03, data), Route::ComPort, false, serialLinePauseMs);
        break;
    default:
        break;
    }
}

void TForm1::PonistiArt(racun& line)
{
    // The void line names the article by the same barcode as its sale line.
    QByteArray data;
    writeLE16(data, 0, quint16(line.sifraKasa));
    data += BarkodToBCD(line.barkod);
    writeLE32(data, 9, encodeQuantity(line.kolicina));
    writeLE32(data, 13, encodePrice(line.cena));
    data += char(1);
    sendBillStep(printerFrame(0x04, data), Route::Printer, true, printerVoidPauseMs);
}

void TForm1::Placanje(racun& line)
{
    QByteArray data(1, char(line.nacinPlacanja));
    switch (ModelKase) {
    case 4:
        writeAmount(data, 0, line.iznosPlacanja);
        sendBillStep(printerFrame(0x09, data), Route::Printer, true, 0);
        break;
    case 1:
    case 5:
        data += char(0);
        writeAmount(data, 1, line.iznosPlacanja);
        sendBillStep(modelFrame(ModelKase == 1 ? 0x15 : 0x13, data), Route::ComPort, false, serialLinePauseMs);
        break;
    case 2:
    case 3:
        data.append(43, '\0');
        writeAmount(data, 43, line.iznosPlacanja);
        sendBillStep(modelFrame(0x09, data), Route::ComPort, false, serialLinePauseMs);
        break;
    default:
        break;
    }
}

void TForm1::KrajRacuna()
{
    // The cash registers have no end command: their completing payment closes the receipt.
    emptyRx();
    if (ModelKase == 4)
        sendBillStep(printerFrame(0x0B, {}), Route::Printer, false, 0);
    else if (mirast(ModelKase))
        sendBillStep(modelFrame(0x0B, {}), Route::ComPort, false, 0);
}

void TForm1::StornirajRacun()
{
    sendBillStep(printerFrame(0x0C, {}), Route::Printer, true, 0);
}

void TForm1::Send(const std::array<racun, 256>& lines)
{
    if (&lines != &StavkeRacuna)
        StavkeRacuna = lines;
    endSent = 0;
    billSending = 1;
    Prijava(StavkeRacuna[0]);
}

} // namespace kasomir
