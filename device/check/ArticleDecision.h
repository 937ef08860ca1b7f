#pragma once

#include "data/mirror/ArticleMirror.h"
#include "device/link/Racun.h"

namespace kasomir {

// What the article check does with a sale line, from the device's article table as the
// local mirror holds it.
enum class ArticleAction {
    Sell,            // the article is on the device as the line describes it
    WriteUnderNumber, // models 1, 3, 5: only the price differs: rewrite it under its number
    ChangedArticle,  // models 1, 3, 5: name or tax group differ: write under the next free number
    NewArticle,      // models 1, 3, 5: not on the device: write under the next free number
    NotInDevice,     // model 2: no row holds the article as the line describes it
    BarcodeRelease,  // model 4: name or tax group differ: free the old article's barcode
    SellUnderNext,   // model 4: not on the device: the printer creates it from the sale line
};

struct ArticleDecision {
    ArticleAction action = ArticleAction::NewArticle;
    // Position of the row that decided; -1 when none did.
    int row = -1;
};

// Decides for a sale line of the given model. The rows that hold the line's article (by
// code or by barcode) are met in the mirror's order; the first decides, except that model 2
// passes rows that differ from the line in name, tax group or price.
ArticleDecision decideArticle(int model, const ArticleMirror& mirror, const racun& line);

// Prices as the device keeps them: equal when their decimal texts of 15 significant digits are.
bool samePrice(double a, double b);

} // namespace kasomir
