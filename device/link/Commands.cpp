#include "device/link/TForm1.h"

#include "core/SilentAbort.h"
#include "device/ArticleNames.h"
#include "device/Barcodes.h"
#include "device/Encodings.h"
#include "device/Frames.h"
#include "device/link/FrameData.h"

#include <QLocale>

namespace kasomir {

namespace {

QByteArray bytes(std::initializer_list<quint8> list)
{
    QByteArray b;
    for (const quint8 v : list)
        b.append(char(v));
    return b;
}

bool cashRegister(int model) { return model == 1 || model == 5; }
bool mirast(int model) { return model == 2 || model == 3; }

} // namespace

QByteArray TForm1::mirastSignOn(quint8 operater, const QDate& date, const QTime& time, qint32 sequence) const
{
    QByteArray data(25, '\0');
    data[0] = char(operater);
    data[1] = char(100);
    data[2] = char(100);
    data[20] = char(date.year() & 0xFF);
    data[21] = char(date.month());
    data[22] = char(date.day());
    data[23] = char(time.hour());
    data[24] = char(time.minute());
    return binaryFrame(frameAddress(2), FabrickiBroj, sequence, 0x01, data);
}

void TForm1::CitanjeFM()
{
    if (cashRegister(ModelKase))
        sendRequest(modelFrame(0x7F, bytes({0, 0})), Kind::TimerOnly, Route::ComPort);
}

void TForm1::CitanjeFMMirast()
{
    sendRequest(binaryFrame(frameAddress(2), FabrickiBroj, frameSequence, 0x18, {}), Kind::BillStep, Route::ComPort);
}

void TForm1::Info() { sendRequest(textFrame(0x20, {}), Kind::SingleCommand, Route::Printer); }

void TForm1::PrijavaOperatera(quint8 operater)
{
    if (ModelKase == 4) {
        sendRequest(printerFrame(0x01, bytes({operater})), Kind::SingleCommand, Route::Printer);
        billRetryCount = 0;
    } else if (mirast(ModelKase)) {
        // The Mirast device always signs on operator 1.
        const QDateTime now = scheduler.currentDateTime();
        sendRequest(mirastSignOn(1, now.date(), now.time(), frameSequence), Kind::BillStep, Route::ComPort);
    }
}

void TForm1::PrijavaZaArtikle()
{
    const QDateTime now = scheduler.currentDateTime();
    sendRequest(mirastSignOn(1, now.date(), now.time(), 0x01), Kind::SingleCommandKeepingBuffer, Route::ComPort);
}

void TForm1::CitanjeArtiklaMirast()
{
    sendRequest(binaryFrame(frameAddress(2), FabrickiBroj, frameSequence, 0x14, bytes({1, 0})), Kind::SingleCommand,
                Route::ComPort);
}

void TForm1::CitanjeArtikla(qint32 number)
{
    QByteArray data;
    switch (ModelKase) {
    case 4:
        writeLE16(data, 0, quint16(number));
        sendRequest(textFrame(0x82, data), Kind::SingleCommand, Route::Printer);
        break;
    case 1:
    case 3:
    case 5:
        writeLE16(data, 0, quint16(number));
        sendRequest(modelFrame(ModelKase == 3 ? 0x14 : 0x73, data), Kind::SingleCommand, Route::ComPort);
        break;
    case 2:
        // The text protocol reads the article the running job is at.
        writeBE16(data, 0, quint16(stepIndex + 1));
        sendRequest(textFrame(0x80, data), Kind::SingleCommand, Route::MirastText);
        break;
    default:
        break;
    }
}

void TForm1::CitajSledeci() { sendRequest(textFrame(0x84, {}), Kind::SingleCommand, Route::Printer); }

void TForm1::UpisArtikla(qint32 number, const QString& naziv, double cena, qint32 poreskaGrupa, const QString& barkod)
{
    const quint8 group = quint8(poreskaGrupa);
    QByteArray data;
    switch (ModelKase) {
    case 4:
        writeLE16(data, 0, quint16(number));
        data += barcodeField(barkod, BarcodeAlignment::Right);
        data += articleNameField(4, naziv);
        writeLE32(data, 42, encodePrice(cena));
        data += char(group);
        data += char(1);
        sendRequest(printerFrame(0x13, data), Kind::SingleCommand, Route::Printer);
        break;
    case 1:
    case 5:
        writeLE16(data, 0, quint16(number));
        data += articleNameField(ModelKase, naziv);
        data += barcodeField(barkod, BarcodeAlignment::Right);
        data += char(group);
        data += char(group | 1);
        writeLE32(data, 48, encodePrice(cena));
        writeLE32(data, 52, 0);
        keepBillFrame(modelFrame(0x74, data));
        sendRequest(modelFrame(0x74, data), Kind::SingleCommand, Route::ComPort);
        break;
    case 2:
        if (cena < 0) {
            showDialog(QStringLiteral("Greska!!!"), QStringLiteral("Greska u podacima"), 0);
            windows.articles->enableJobButtons(false);
            writeComPort(textFrame(0x10, {}));
            return;
        }
        writeBE16(data, 0, quint16(number));
        data += articleNameField(2, naziv);
        writeLE32(data, 40, encodePrice(cena));
        data += char(group);
        data += barcodeField(barkod, BarcodeAlignment::Left, NoBarcodeMatch::Exact);
        sendRequest(textFrame(0x85, data), Kind::SingleCommand, Route::MirastText);
        break;
    case 3:
        writeLE16(data, 0, quint16(number));
        data += articleNameField(3, naziv);
        data += char(0);
        data += char(group);
        // A price beyond 32 bits of units cannot be written; its bytes stay 0.
        (void)Suma(amountText(cena), data.size() - 1, data);
        data += barcodeField(barkod, BarcodeAlignment::Left);
        keepBillFrame(modelFrame(0x15, data));
        sendRequest(modelFrame(0x15, data), Kind::SingleCommand, Route::ComPort);
        break;
    default:
        break;
    }
}

void TForm1::IsprazniStampac(qint32 from, qint32 to)
{
    QByteArray data;
    writeLE16(data, 0, quint16(from));
    writeLE16(data, 2, quint16(to));
    sendRequest(printerFrame(0x0F, data), Kind::SingleCommand, Route::Printer);
}

void TForm1::IsprazniTotal() { sendRequest(printerFrame(0x12, {}), Kind::SingleCommand, Route::Printer); }

void TForm1::CitanjeOperatera(qint32 n)
{
    if (ModelKase == 4)
        sendRequest(textFrame(0x90, bytes({quint8(n)})), Kind::SingleCommand, Route::Printer);
    else if (cashRegister(ModelKase))
        sendRequest(modelFrame(0x75, bytes({quint8(n)})), Kind::SingleCommand, Route::ComPort);
}

void TForm1::CitanjeStopa(qint32 n)
{
    if (ModelKase == 4)
        sendRequest(textFrame(0x70, {}), Kind::SingleCommand, Route::Printer);
    else if (cashRegister(ModelKase))
        sendRequest(modelFrame(0x6B, bytes({quint8(n)})), Kind::SingleCommand, Route::ComPort);
}

void TForm1::GetStatus()
{
    if (ModelKase != 4)
        return;
    stepIndex = 1;
    sendRequest(printerFrame(0x0D, {}), Kind::SingleCommand, Route::Printer);
}

void TForm1::GetFMInfo()
{
    if (ModelKase != 4)
        return;
    stepIndex = 1;
    sendRequest(printerFrame(0x0E, bytes({7, 0, 0})), Kind::SingleCommand, Route::Printer);
}

void TForm1::DatumVreme() { sendRequest(textFrame(0x60, {}), Kind::SingleCommand, Route::Printer); }

void TForm1::Izvestaj(qint32 kind, const QString& from, const QString& to)
{
    quint32 first = 0;
    quint32 last = 0;
    if (kind == 2) {
        const QLocale locale;
        const QDate dates[2] = {locale.toDate(from.trimmed(), QLocale::ShortFormat),
                                locale.toDate(to.trimmed(), QLocale::ShortFormat)};
        if (!dates[0].isValid() || !dates[1].isValid()) {
            showDialog(QStringLiteral("Greska"),
                       QStringLiteral("Losa vrednost ulaznog parametra! Datum mora biti u formatu kao ")
                           + locale.toString(scheduler.currentDateTime().date(), QLocale::ShortFormat),
                       0);
            return;
        }
        const auto yymmdd = [](const QDate& d) { return quint32(d.year() % 100 * 10000 + d.month() * 100 + d.day()); };
        first = yymmdd(dates[0]);
        last = yymmdd(dates[1]);
    } else if (kind >= 3 && kind <= 5) {
        first = quint32(from.trimmed().toInt());
        last = quint32(to.trimmed().toInt());
    }
    if (kind == 0)
        afterDailyReport = 1;
    if (kind == 3)
        afterArticleReport = 1;
    windows.cursor->setHourglass();

    QByteArray data(1, char(kind));
    writeLE32(data, 1, first);
    writeLE32(data, 5, last);
    sendRequest(printerFrame(0x08, data), Kind::SingleCommand, Route::Printer);
}

void TForm1::FreeTextBegin()
{
    stepIndex = 1;
    sendRequest(printerFrame(0x07, {}), Kind::SingleCommand, Route::Printer);
}

void TForm1::FreeTextPrint(const QString& text, quint8 style)
{
    stepIndex = 1;
    scheduler.pause(100);
    sendRequest(printerFrame(0x05, char(style) + fixedText(text, 32)), Kind::SingleCommand, Route::Printer);
}

void TForm1::FreeTextEnd()
{
    stepIndex = 1;
    sendRequest(printerFrame(0x06, {}), Kind::SingleCommand, Route::Printer);
}

void TForm1::LcdShow(const QString& text, qint32 line)
{
    // Line 2 gives the display back its own content (date and time).
    const QByteArray data = line == 2 ? bytes({2}) : char(line) + fixedText(text, 20);
    sendRequest(printerFrame(0x1D, data), Kind::SingleCommand, Route::Printer);
}

void TForm1::OtvoriFioku()
{
    if (ModelKase == 4) {
        emptyRx();
        sendRequest(printerFrame(0x15, bytes({100, 0})), Kind::NotTimed, Route::Printer);
    } else if (cashRegister(ModelKase)) {
        sendRequest(modelFrame(0x29, {}), Kind::NotTimed, Route::ComPort);
    }
}

void TForm1::IzlazPrinter()
{
    sendRequest(binaryFrame(FrameAddress{5, 0x11}, FabrickiBroj, frameSequence, 0x1F, {}), Kind::NotTimed,
                Route::ComPort);
}

void TForm1::PodesiVreme(quint16 year, quint16 month, quint16 day, quint16 hour, quint16 minute, quint16 second)
{
    const QDateTime when(QDate(year, month, day), QTime(hour, minute, second));
    if (when.isValid() && clockSetter)
        clockSetter(when);
}

} // namespace kasomir
