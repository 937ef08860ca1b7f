#pragma once

#include "core/Controls.h"
#include "frontoffice/FreeText.h"
#include "core/ChoiceControls.h"

namespace kasomir {

// What the free-text window needs of the device link.
class FreeTextLink {
public:
    virtual ~FreeTextLink() = default;
    // billSending := 0, when the window opens.
    virtual void clearBillSending() = 0;
    // Empties the link's 256 free-text records, fills them with lines (sent 0), sets
    // auxCommandPending and freeTextJob to 1 and sends FreeTextBegin.
    virtual void beginFreeText(const QVector<FreeTextLine>& lines) = 0;
};

// The free-text window "Unos teksta": a short non-fiscal text that the fiscal printer
// prints as a document of its own. It is shown without waiting for it; the sales screen
// behind it stays usable.
class TFrmFreeText : public QObject {
    Q_OBJECT
public:
    static constexpr int Width = 412;
    static constexpr int Height = 322;

    explicit TFrmFreeText(FreeTextLink& link);
    static QString caption() { return QStringLiteral("Unos teksta"); }

    TextField Memo1;
    RadioButton rbNormal{QStringLiteral("Normal")};
    RadioButton rbBold{QStringLiteral("Bold")};
    Button BtnOK{QStringLiteral("OK")};
    Button BtnOtkaz{QStringLiteral("Otkaz")};

    // Opens the window with an empty text; selectNormal also picks "Normal", else the style
    // chosen last stays.
    void otvori(bool selectNormal);
    // The window became active.
    void FormActivate() { Memo1.setFocus(); }

    void BtnOKClick();
    void BtnOtkazClick();

signals:
    void showRequested();
    void closeRequested();

private:
    FreeTextLink& link_;
};

} // namespace kasomir
