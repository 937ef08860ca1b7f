/*
 * Compares a sale line with the mirror rows that share its code or barcode and picks the action
 * for the model.
 */
#include "device/check/ArticleDecision.h"

namespace kasomir {

bool samePrice(double a, double b)
{
    // 0.1 + 0.2 and 0.3 both come out as 0.3 here, though their doubles differ.
    return QString::number(a, 'g', 15).toDouble() == QString::number(b, 'g', 15).toDouble();
}

ArticleDecision decideArticle(int model, const ArticleMirror& mirror, const racun& line)
{
    const QString naziv = line.naziv.trimmed();
    for (const int pos : mirror.matches(line.sifra, line.barkod)) {
        const MirrorRow& row = mirror.at(pos);
        const bool sameArticle = row.NAZIV.trimmed() == naziv && row.PORESKA_GRUPA == line.poreskaGrupa;
        const bool price = samePrice(row.CENA, line.cena);
        switch (model) {
        case 4:
            // The price plays no part: a row at 100.00 still sells a line at 120.00.
            return {sameArticle ? ArticleAction::Sell : ArticleAction::BarcodeRelease, pos};
        case 2:
            if (sameArticle && price)
                return {ArticleAction::Sell, pos};
            // This break leaves only the switch, so model 2 tries the next matching row; the other
            // models return on their first.
            break;
        default:
            if (!sameArticle)
                return {ArticleAction::ChangedArticle, pos};
            return {price ? ArticleAction::Sell : ArticleAction::WriteUnderNumber, pos};
        }
    }
    switch (model) {
    case 4: return {ArticleAction::SellUnderNext, -1};
    case 2: return {ArticleAction::NotInDevice, -1};
    default: return {ArticleAction::NewArticle, -1};
    }
}

} // namespace kasomir
