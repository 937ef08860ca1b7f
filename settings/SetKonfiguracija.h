#pragma once

#include <QMap>
#include <QString>

namespace kasomir {

// The program's one settings record. Every part of the program reads its settings from here;
// only the configuration window's OK changes it. The member initialisers are the defaults,
// which are the record whenever no settings file exists.
struct SetKonfiguracija {
    // Widths of the text keys (characters); longer texts do not fit the key.
    static constexpr int kIbfmWidth = 20;
    static constexpr int kPutanjaBazaWidth = 100;
    static constexpr int kIpWidth = 20;
    static constexpr int kRedTekstWidth = 20;
    static constexpr int kServisnaSifraWidth = 7;
    static constexpr int kComCount = 8;
    // Article names are at most 36 characters everywhere, which bounds the name length.
    static constexpr int kMinDuzina = 1;
    static constexpr int kMaxDuzina = 36;

    qint32 Duzina = 36;                 // length of article names towards the device
    qint32 Port = 1;                    // device serial port, COM1..COM8 = 1..8
    qint32 Model = 1;                   // device model code: 1, 2, 4, 5
    QString IBFM = QStringLiteral("000000");   // factory number of the device, digits only
    qint32 Fioka = 1;                   // cash drawer: 1 none, 2 connected
    QString putanjaBaza = QStringLiteral("c:\\Program Files\\Kasomir\\");  // database folder
    qint32 TipBaze = 1;                 // database kind: 1 MDB, 2 DBF
    qint32 BarKodPort = 0;              // scanner port: 0 none, 1..8
    qint32 pdv = 2;                     // owner in the VAT system: 1 yes, 2 no
    qint32 konekcija = 0;               // device link: 0 serial, 1 TCP
    QString IP = QStringLiteral("0.0.0.0");    // fiscal printer address for the TCP link
    qint32 EFTPos = 0;                  // card-terminal port: 0 none, 1..8
    qint32 PrviRed = 0;                 // customer display line 1: 0 unused, 1 free text
    qint32 DrugiRed = 0;                // line 2: 0 unused, 1 free text, 2 date and time
    QString PrviRedTekst = QStringLiteral(" ");
    QString DrugiRedTekst = QStringLiteral(" ");
    qint32 Zaokruzi = 0;                // 1 = rounding option of the line amount
    qint32 Memo = 0;                    // 1 = logo at the head of invoices

    // Device path behind a COM number, for the COM numbers whose path is not the default one.
    QMap<int, QString> ComPutanje;
    // The fiscal printer's TCP port for the TCP link.
    qint32 TcpPort = 1024;
    // The service master code; empty means the program has none.
    QString ServisnaSifra;

    // The device path that "COM" + comNumber opens: the override when there is one, else
    // /dev/ttyS0../dev/ttyS7 for COM1..COM8. Empty for a number outside 1..8.
    QString putanjaPorta(int comNumber) const;

    // True when typed is the service master code, compared whole and with letter case.
    // Never true while no master code is set.
    bool jeServisnaSifra(const QString& typed) const;

    static QString podrazumevanaPutanjaPorta(int comNumber);

    bool operator==(const SetKonfiguracija&) const = default;
};

} // namespace kasomir
