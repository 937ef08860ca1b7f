#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"

#include <QString>

#include <optional>

namespace kasomir {

class NarudzbinaRestoran;
class TForm1;
class TfrmArtMain;
struct FrontofficeState;

// What the merge window works with.
struct SpajanjeContext {
    TfrmArtMain& dm;
    // The dialogs.
    TForm1& link;
    // The restaurant screen's selected table (BrojStola).
    FrontofficeState& front;
    // The restaurant screen, which shows the table's total after a merge.
    NarudzbinaRestoran& restoran;
};

// The merge window "Spajanje stolova": every open order line of one table moves onto
// another table, numbered after that table's lines and with its rounds after that table's
// rounds, and the first table is freed. Tables of two waiters are merged only with both
// waiters' codes. Both changes are made in one transaction; a refusal changes nothing and
// leaves the window open, a merge closes it. The logged-in waiter stays the current one.
class TfrmSpajanje : public ModalModel {
    Q_OBJECT
public:
    explicit TfrmSpajanje(const SpajanjeContext& context);

    QString windowName() const override { return QStringLiteral("TfrmSpajanje"); }
    static QString caption() { return QStringLiteral("Spajanje stolova"); }

    // Opening: the four fields emptied.
    void onShow() override { FormShow(); }
    void FormShow();
    // "&SPAJANJE STOLOVA" of the restaurant screen: the window shown modally.
    void prikazi();
    // "SPOJI STOLOVE".
    void SpojiStolove();

    Label lblSto1{QStringLiteral("NARUDZBINE SA STOLA")};
    TextField edtSto1;
    Label lblSto2{QStringLiteral("PREBACI NA STO")};
    TextField edtSto2;
    Label lblKon1{QStringLiteral("KONOBAR 1")};
    TextField meKon1; // typed hidden
    Label lblKon2{QStringLiteral("KONOBAR 2")};
    TextField meKon2; // typed hidden
    Button BtnSpoji{QStringLiteral("SPOJI STOLOVE")};

private:
    void greska(const QString& text);
    // A one-value look-up with integer parameters; none for a null value.
    std::optional<qint32> broj(const QString& sql, const QVariantMap& params);
    // The trimmed log-in code of the waiter with that number; none when there is no such waiter.
    std::optional<QString> sifraKonobara(qint32 rbr);
    void spoji(qint32 sa, qint32 na);

    SpajanjeContext ctx_;
};

} // namespace kasomir
