#pragma once

#include "frontoffice/rastavljanje/TfrmRastaviTure.h"
#include "frontoffice/rastavljanje/qt/DelimicniWindow.h"

namespace kasomir {

// "Rastavljanje racuna po turama": the table's rounds on the left, the lines of the round
// loaded by a double click beside them, the payment panel on the right.
class RastaviTureWindow : public DelimicniWindow {
    Q_OBJECT
public:
    explicit RastaviTureWindow(TfrmRastaviTure& model, QWidget* owner = nullptr);
};

} // namespace kasomir
