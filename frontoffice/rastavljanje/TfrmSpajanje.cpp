/*
 * Merges one table into another after checking the typed table numbers and, when the holders
 * differ, the waiters' codes. SpojiStolove makes the checks in order, and each refusal shows one
 * message and returns before anything is written. The look-ups share the scratch query Upit, while
 * spoji writes through Query inside one transaction. After the commit the datasets are read again,
 * the selection moves to the first table and its total is shown.
 */
#include "frontoffice/rastavljanje/TfrmSpajanje.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/StepTransaction.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/narudzbina/NarudzbinaRestoran.h"
#include "frontoffice/rastavljanje/StavkeStola.h"
#include "frontoffice/retail/LineRules.h"

namespace kasomir {

namespace {

const QString Naslov = QStringLiteral("Greska");
const QString BezBrojeva = QStringLiteral("Morate uneti brojeve stolova!");
const QString NisuPronadjeni = QStringLiteral("Stolovi sa datim brojevima nisu pronadjeni!");
const QString IstiSto = QStringLiteral("Sto ne moze biti spojen sam sa sobom!");
const QString RazlicitiKonobari = QStringLiteral("Stolove drze razliciti konobari. Morate uneti sifre konobara!");
const QString NijeUspelo =
    QStringLiteral("Greska!Spajanje stolova nije uspelo!Proverite da li ste dobro uneli brojeve stolova");

} // namespace

TfrmSpajanje::TfrmSpajanje(const SpajanjeContext& context) : ctx_(context)
{
    connect(&BtnSpoji, &Button::clicked, this, [this] { runEvent([this] { SpojiStolove(); }); });
}

void TfrmSpajanje::FormShow()
{
    // Emptied at each opening, so waiter codes typed earlier do not stay in the fields.
    for (TextField* f : {&edtSto1, &edtSto2, &meKon1, &meKon2})
        f->clear();
    edtSto1.setFocus();
}

void TfrmSpajanje::prikazi() { ctx_.link.dialogs.service.showModal(*this); }

void TfrmSpajanje::greska(const QString& text) { ctx_.link.dialogs.showMessage(Naslov, text); }

std::optional<qint32> TfrmSpajanje::broj(const QString& sql, const QVariantMap& params)
{
    kasomir::Query& q = ctx_.dm.Upit;
    // A look-up that threw may have left the query open, so it is closed before the new SQL is
    // set.
    q.close();
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    const Field& f = q.field("Rezultat");
    // The SQL must name its column Rezultat. An aggregate such as max over no rows still returns
    // one row holding null, which becomes an empty value here and lets the caller choose the
    // default.
    const std::optional<qint32> value = f.isNull() ? std::nullopt : std::optional(f.asInteger());
    q.close();
    return value;
}

std::optional<QString> TfrmSpajanje::sifraKonobara(qint32 rbr)
{
    // Read through the scratch query, so the logged-in waiter stays the current KONOBARI row.
    kasomir::Query& q = ctx_.dm.Upit;
    q.close();
    q.setSql(QStringLiteral("select sifkonob AS Rezultat from konobari where rbr=:rbr"));
    q.setParam(QStringLiteral("rbr"), rbr);
    q.open();
    std::optional<QString> sifra;
    if (!q.eof())
        sifra = q.field("Rezultat").asString().trimmed();
    q.close();
    return sifra;
}

void TfrmSpajanje::SpojiStolove()
{
    if (edtSto1.text().isEmpty() || edtSto2.text().isEmpty()) {
        greska(BezBrojeva);
        return;
    }
    const std::optional<qint32> sa = readWholeNumber(edtSto1.text().trimmed());
    const std::optional<qint32> na = readWholeNumber(edtSto2.text().trimmed());
    const QString postoji = QStringLiteral("select count(*) AS Rezultat from stolovi where brstola=:broj");
    const QString drzi = QStringLiteral("select sifkonob AS Rezultat from stolovi where brstola=:broj");
    std::optional<qint32> w;
    std::optional<qint32> i;
    std::optional<QString> sifraW;
    std::optional<QString> sifraI;
    try {
        // The order of the tests matters: the numbers are dereferenced only once both are known to
        // be there. Text that is no whole number gets the same message as a table that does not
        // exist.
        if (!sa || !na || broj(postoji, {{"broj", *sa}}).value_or(0) == 0 || broj(postoji, {{"broj", *na}}).value_or(0) == 0) {
            greska(NisuPronadjeni);
            return;
        }
        // A table merged onto itself would stay as it is: refused as such.
        if (*sa == *na) {
            greska(IstiSto);
            return;
        }
        w = broj(drzi, {{"broj", *sa}});
        i = broj(drzi, {{"broj", *na}});
        // Equal holders need no codes, and two null holders compare as equal too. Otherwise both
        // codes are read now, inside the try, so a database error ends in a message.
        if (w != i) {
            sifraW = sifraKonobara(w.value_or(-1));
            sifraI = sifraKonobara(i.value_or(-1));
        }
    } catch (const DataError&) {
        greska(NisuPronadjeni);
        return;
    }
    // The first code belongs to the holder of the table being emptied, the second to the holder of
    // the receiving one. A waiter without a code on record refuses the merge just as a wrong entry
    // does.
    if (w != i
        && (meKon1.text().isEmpty() || meKon2.text().isEmpty() || !sifraW || !sifraI || meKon1.text() != *sifraW
            || meKon2.text() != *sifraI)) {
        greska(RazlicitiKonobari);
        return;
    }
    try {
        spoji(*sa, *na);
    } catch (const DataError&) {
        greska(NijeUspelo);
    }
}

void TfrmSpajanje::spoji(qint32 sa, qint32 na)
{
    TfrmArtMain& dm = ctx_.dm;
    // On a receiving table without lines both maxima are null, so numbering starts at 1 and the
    // rounds are not shifted.
    const qint32 sledeci = broj(QStringLiteral("select max(rbr)+1 AS Rezultat from stost where brstola=:broj"), {{"broj", na}})
                               .value_or(1);
    const qint32 tura = broj(QStringLiteral("select max(tura) AS Rezultat from stost where brstola=:broj"), {{"broj", na}})
                            .value_or(0);
    {
        StepTransaction step(dm, {&dm.stost, &dm.stolovi});
        kasomir::Query& q = dm.Query;
        q.setSql(QStringLiteral("UPDATE STOST SET BRSTOLA=:na, RBR=RBR-1+:sledeci, TURA=TURA+:tura WHERE BRSTOLA=:sa"));
        q.setParam(QStringLiteral("na"), na);
        q.setParam(QStringLiteral("sledeci"), sledeci);
        q.setParam(QStringLiteral("tura"), tura);
        q.setParam(QStringLiteral("sa"), sa);
        q.execSql();
        // The emptied table gets -1 in place of a waiter's number, in the same transaction that
        // takes its lines away. The receiving table keeps its holder.
        q.setSql(QStringLiteral("UPDATE STOLOVI SET SIFKONOB=-1 WHERE BRSTOLA=:sa"));
        q.setParam(QStringLiteral("sa"), sa);
        q.execSql();
        // A DataError from either update skips this commit and reaches SpojiStolove, which reports
        // that the merge failed.
        step.commit();
    }
    dm.stost.requery();
    dm.stolovi.requery();
    dm.stolovi.first();
    // The table selected before may be the one just emptied, so the selection follows the first
    // row, with 0 when there are no tables. The total below is read for this new number.
    ctx_.front.sales.BrojStola = dm.stolovi.isEmpty() ? 0 : dm.stolovi.field("BRSTOLA").asInteger();
    close();
    ctx_.restoran.ukupnoStola(dm.ukupnoStola(ctx_.front.sales.BrojStola).value_or(0.0));
}

} // namespace kasomir
