/*
 * Supplies the fixed instruction text and a single button that closes the window; there is no
 * answer to read afterwards.
 */
#include "TUputstvo.h"

namespace kasomir {

TUputstvo::TUputstvo()
{
    Memo1.setReadOnly(true);
    Memo1.setText(instructionLines().join(QLatin1Char('\n')));
    // The click goes straight to close(), since no answer has to be stored first.
    connect(&BitBtn1, &Button::clicked, this, &ModalModel::close);
}

// Being static, the list can be read without creating the model. The empty QString becomes a blank
// line between the two groups of steps once the constructor joins them.
QStringList TUputstvo::instructionLines()
{
    return {
        QStringLiteral("KORACI PRE PRVOG POKRETANJA PROGRAMA \"KASOMIR\":"),
        QStringLiteral("1.    Pritisnite komandno dugme KONFIGURACIJA"),
        QStringLiteral("2.    Izvrsite konfiguraciju programa (COM port, Model kase, Broj kase...)"),
        QString(),
        QStringLiteral("KORACI PRE SVAKOG POKRETANJA PROGRAMA \"KASOMIR\":"),
        QStringLiteral("1.   Fiskalna kasa mora biti povezana sa racunarom i ukljucena."),
        QStringLiteral("2.   Fiskalna kasa mora biti prebacena u odgovarajuci rezim rada."),
        QStringLiteral("3.   Fiskalna kasa koju ste povezali mora biti fiskalizovana."),
    };
}

} // namespace kasomir
