#pragma once

#include "device/link/Racun.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>

namespace kasomir {

constexpr int RxFrameSize = 260;
constexpr int SavedFrameSize = 251;

using RxFrame = std::array<quint8, RxFrameSize>;
using SavedFrame = std::array<quint8, SavedFrameSize>;

// Everything the device link remembers between events: its working copies of the
// settings, the receive buffer, the state of the request in flight, the bill being sent
// and the flags of the jobs that run over several replies.
struct LinkState {
    // Working copies of the settings.
    qint32 ModelKase = 0;
    QString FabrickiBroj;
    qint32 BrojPorta = 1;
    qint32 DuzinaNaziva = 0;
    qint32 konekcija = 0; // 0 serial port, 1 TCP (fiscal printer only)

    // Its low byte is the sequence byte of every frame.
    qint32 frameSequence = 0;

    // The one receive buffer and the number of bytes it holds.
    RxFrame rxFrame{};
    qint32 rxCount = 0;

    // A single command in flight.
    quint8 awaitingReply = 0;
    qint32 retryCount = 0;
    SavedFrame savedCommandFrame{};
    QByteArray lastTextFrame; // the last text request of the model-2 device, as sent

    // A bill step in flight.
    quint8 billSending = 0;
    qint32 billRetryCount = 0;
    SavedFrame savedBillFrame{};

    // The bill.
    qint32 stepIndex = 0;
    qint32 checkIndex = 0;
    racun TekucaStavka;
    std::array<racun, 256> StavkeRacuna{};
    quint8 endSent = 0;
    quint8 endAcknowledged = 0;
    quint8 saleInProgress = 0;
    quint8 ignoreNextAck = 0;
    // The fiscal printer holds a receipt that the program's own sign-on opened and nothing has
    // gone into yet: a sales screen that opens finds no left-open receipt there, and a table
    // bill goes into it from its first line.
    bool signOnReceiptOpen = false;

    // A sale-time article write of the article check, completed when the device acknowledges it.
    quint8 saleNewArticle = 0;     // the article is written under the next free number
    quint8 saleChangedArticle = 0; // a changed article is written under the next free number
    quint8 salePriceChange = 0;    // the article is rewritten under its number with the new price
    quint8 saleBarcodeRelease = 0; // the old device article is rewritten without its barcode
    QString savedKsifra;           // KSIFRA of the row a changed article matched
    QString savedBarkod;           // BARKOD of that row, the new article's barcode

    // Jobs that run over several replies.
    quint8 freeTextJob = 0;
    quint8 displayJob = 0;
    quint8 afterDailyReport = 0;
    quint8 afterArticleReport = 0;
    quint8 reportRunning = 0;
    quint8 auxCommandPending = 0;
    quint8 writeTableJob = 0;
    quint8 writeAllJob = 0;
    quint8 emptyDeviceJob = 0;
    quint8 readAllJob = 0;
    quint8 verifyTestArticle = 0;
    quint8 fillEmptySlots = 0;
    quint8 articleWindowClosed = 0;
    // The random name the emptying job writes to a test article and reads back.
    QString testArticleName;
    // The model-2 device is in its text protocol's programming mode.
    quint8 programmingMode = 0;
    std::array<freetext, 256> freeTextLines{};
    std::array<display, 256> displayLines{};

    // rxCount := 0 and all 260 bytes zeroed.
    void emptyRx();
    // Appends one received byte; a full buffer is dropped first, as a frame that long
    // can never be taken.
    void appendRx(quint8 byte);
    // A complete binary reply: 0xAA, rxCount = byte 8 + 12, last byte held 0x0D.
    bool binaryReplyComplete() const;
    // A complete text reply: 0x5F, rxCount = byte 2 + 4, last byte held 0x0D.
    bool textReplyComplete() const;
    // The rxCount bytes held (none when the count is out of range).
    QByteArrayView held() const;
    // The job and reply state that start-up clears.
    void clearJobState();
    // A sale-time article write that was given up: its answer no longer completes anything.
    void clearSaleWriteState();
};

} // namespace kasomir
