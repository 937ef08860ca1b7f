#pragma once

#include "frontoffice/rastavljanje/TFrmRastaviArt.h"
#include "frontoffice/rastavljanje/qt/DelimicniWindow.h"

namespace kasomir {

// "Rastavljanje racuna po artiklima": the table's lines on the left, the bill's in the
// middle, ">>>" and "<<<" between them, the payment panel on the right.
class RastaviArtWindow : public DelimicniWindow {
    Q_OBJECT
public:
    explicit RastaviArtWindow(TFrmRastaviArt& model, QWidget* owner = nullptr);
};

} // namespace kasomir
